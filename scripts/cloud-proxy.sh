#!/usr/bin/env bash
# Runs nginx in front of moneyhall-cloud with scripts/cloud-nginx.conf, for
# development (make cloud), the tests, CI and the load tool.
#
#   cloud-proxy.sh start DIR UPSTREAM [LISTEN]
#       nginx with its files in DIR, passing requests to the service at
#       UPSTREAM (host:port); listens on LISTEN (host:port; default, or port
#       0: a free loopback port). Prints host:port.
#   cloud-proxy.sh stop DIR
#
# The settings, from the environment (defaults in brackets):
#   MONEYHALL_PROXY_POOL         idle connections kept to the service [32];
#                                run the service with twice as many threads
#   MONEYHALL_PROXY_RATE         requests per second per client address [50]
#   MONEYHALL_PROXY_BURST        requests above that rate let through at once [100]
#   MONEYHALL_PROXY_IN_FLIGHT    requests per client address in flight at once [32]
#   MONEYHALL_PROXY_MAX_BODY     largest request body in bytes, chunked too [1048576]
#   MONEYHALL_PROXY_CONNECTIONS  open connections at most [16384]
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)

die() { echo "cloud-proxy: $*" >&2; exit 1; }
[ $# -ge 2 ] || die "usage: cloud-proxy.sh start DIR UPSTREAM [LISTEN] | stop DIR"
cmd=$1
dir=$(mkdir -p "$2" && cd "$2" && pwd)
nginx=$(command -v nginx || echo /usr/sbin/nginx)
[ -x "$nginx" ] || die "nginx is not installed; run 'make setup'"

port_busy() { (exec 3<>"/dev/tcp/127.0.0.1/$1") 2>/dev/null; }

write_conf() { # write_conf LISTEN UPSTREAM
  local connections=${MONEYHALL_PROXY_CONNECTIONS:-16384} user="" nofile hard
  nofile=$((connections * 2 + 64))
  hard=$(ulimit -Hn)
  if [ "$hard" != unlimited ] && [ "$hard" -lt "$nofile" ]; then nofile=$hard; fi
  # As root the master hands the connections to workers of an unprivileged
  # user, which must reach the folders of buffered bodies: those go in a
  # folder of their own under the system's temporary folder.
  local temp="$dir/temp"
  if [ "$(id -u)" -eq 0 ]; then
    user="user nobody nogroup;"
    [ -s "$dir/temp-path" ] || mktemp -d "${TMPDIR:-/tmp}/moneyhall-nginx.XXXXXX" >"$dir/temp-path"
    temp=$(cat "$dir/temp-path")
    chmod 711 "$temp"
  fi
  mkdir -p "$temp"
  sed -e "s|@DIR@|$dir|g" -e "s|@TEMP@|$temp|g" -e "s|@LISTEN@|$1|g" -e "s|@UPSTREAM@|$2|g" \
    -e "s|@USER@|$user|g" \
    -e "s|@POOL@|${MONEYHALL_PROXY_POOL:-32}|g" \
    -e "s|@RATE@|${MONEYHALL_PROXY_RATE:-50}|g" \
    -e "s|@BURST@|${MONEYHALL_PROXY_BURST:-100}|g" \
    -e "s|@IN_FLIGHT@|${MONEYHALL_PROXY_IN_FLIGHT:-32}|g" \
    -e "s|@MAX_BODY@|${MONEYHALL_PROXY_MAX_BODY:-1048576}|g" \
    -e "s|@CONNECTIONS@|$connections|g" \
    -e "s|@NOFILE@|$nofile|g" \
    "$here/cloud-nginx.conf" >"$dir/nginx.conf"
}

wait_up() { # wait_up PORT
  for _ in $(seq 100); do
    port_busy "$1" && return 0
    sleep 0.05
  done
  return 1
}

case $cmd in
start)
  [ $# -ge 3 ] || die "usage: cloud-proxy.sh start DIR UPSTREAM [LISTEN]"
  upstream=$3
  listen=${4:-127.0.0.1:0}
  host=${listen%:*}
  want=${listen##*:}
  low=$(awk '{print $1}' /proc/sys/net/ipv4/ip_local_port_range 2>/dev/null || echo 32768)
  [ "$low" -gt 21000 ] 2>/dev/null || low=32768
  for _ in $(seq 20); do
    port=$want
    if [ "$port" = 0 ]; then
      port=$((10000 + RANDOM % (low - 10000)))
      port_busy "$port" && continue
    fi
    write_conf "$host:$port" "$upstream"
    rm -f "$dir/nginx.pid"
    if "$nginx" -p "$dir" -e "$dir/error.log" -c "$dir/nginx.conf" >>"$dir/start.log" 2>&1; then
      wait_up "$port" || die "nginx did not answer on $host:$port (see $dir/error.log)"
      echo "$host:$port"
      exit 0
    fi
    [ "$want" = 0 ] || break
  done
  die "could not start nginx in $dir: $(tail -n 3 "$dir/start.log" 2>/dev/null)"
  ;;
stop)
  pid=$(cat "$dir/nginx.pid" 2>/dev/null || true)
  if [ -n "$pid" ]; then
    kill -QUIT "$pid" 2>/dev/null || true
    for _ in $(seq 100); do
      state=$(awk '{print $3}' "/proc/$pid/stat" 2>/dev/null || true)
      [ -z "$state" ] || [ "$state" = Z ] && break
      sleep 0.05
    done
    if [ -n "$state" ] && [ "$state" != Z ]; then kill -TERM "$pid" 2>/dev/null || true; fi
  fi
  rm -f "$dir/nginx.pid"
  if [ -s "$dir/temp-path" ]; then
    rm -rf "$(cat "$dir/temp-path")"
    rm -f "$dir/temp-path"
  fi
  ;;
*)
  die "unknown command $cmd"
  ;;
esac
