#!/usr/bin/env bash
# Starts and stops the Redis servers of the cloud service on free loopback
# ports, for development (make cloud), the tests and CI. Every server keeps an
# append-only file (AOF, fsync every second) in its own folder.
#
#   cloud-redis.sh start DIR      one server; prints 127.0.0.1:PORT
#   cloud-redis.sh cluster DIR    a three-master Redis Cluster; prints the three
#                                 addresses, comma-separated
#   cloud-redis.sh restart DIR    starts the server of DIR again on its port
#                                 (after a kill), with the same files
#   cloud-redis.sh stop DIR       stops every server started under DIR
#
# Every server requires a password: MONEYHALL_REDIS_PASSWORD, or the file
# MONEYHALL_REDIS_PASSWORD_FILE names, or else DIR/password, made at the first
# start (mode 0600) and kept. It goes into a configuration file readable only
# by its owner, never onto a command line. The servers' files are readable
# by their owner only, and a server refuses writes rather than evicting keys
# when it reaches its memory limit (MONEYHALL_REDIS_MAXMEMORY, default 256mb).
set -euo pipefail
umask 077

die() { echo "cloud-redis: $*" >&2; exit 1; }
[ $# -eq 2 ] || die "usage: cloud-redis.sh start|cluster|restart|stop DIR"
cmd=$1
dir=$(mkdir -p "$2" && cd "$2" && pwd)
command -v redis-server >/dev/null || die "redis-server is not installed; run 'make setup'"

if [ -n "${MONEYHALL_REDIS_PASSWORD_FILE:-}" ]; then
  MONEYHALL_REDIS_PASSWORD=$(cat "$MONEYHALL_REDIS_PASSWORD_FILE")
fi
if [ -z "${MONEYHALL_REDIS_PASSWORD:-}" ] && [ "$cmd" != stop ]; then
  if [ ! -s "$dir/password" ]; then
    head -c 24 /dev/urandom | od -An -tx1 | tr -d ' \n' >"$dir/password"
  fi
  MONEYHALL_REDIS_PASSWORD=$(cat "$dir/password")
fi

cli() { # cli PORT ARGS...: redis-cli on loopback, the password through the environment
  local port=$1; shift
  REDISCLI_AUTH="${MONEYHALL_REDIS_PASSWORD:-}" redis-cli -h 127.0.0.1 -p "$port" "$@"
}

port_busy() { (exec 3<>"/dev/tcp/127.0.0.1/$1") 2>/dev/null; }

write_conf() { # write_conf NODEDIR PORT CLUSTER(yes|no)
  local node=$1 port=$2 cluster=$3
  (
    {
      echo "bind 127.0.0.1"
      echo "port $port"
      echo "dir $node"
      echo "daemonize yes"
      echo "pidfile $node/redis.pid"
      echo "logfile $node/redis.log"
      echo "appendonly yes"
      echo "appendfsync everysec"
      echo "save \"\""
      echo "maxmemory ${MONEYHALL_REDIS_MAXMEMORY:-256mb}"
      echo "maxmemory-policy noeviction"
      if [ "$cluster" = yes ]; then
        echo "cluster-enabled yes"
        echo "cluster-config-file $node/nodes.conf"
        echo "cluster-node-timeout 2000"
      fi
      echo "requirepass \"$MONEYHALL_REDIS_PASSWORD\""
      echo "masterauth \"$MONEYHALL_REDIS_PASSWORD\""
    } >"$node/redis.conf"
  )
}

wait_up() { # wait_up NODEDIR PORT: 0 once it answers, 1 when it died or never answered
  local node=$1 port=$2
  for _ in $(seq 100); do
    if [ "$(cli "$port" ping 2>/dev/null)" = PONG ]; then return 0; fi
    if [ -f "$node/redis.pid" ] && ! kill -0 "$(cat "$node/redis.pid")" 2>/dev/null; then return 1; fi
    sleep 0.05
  done
  return 1
}

start_node() { # start_node NODEDIR CLUSTER: prints the port it listens on
  local node=$1 cluster=$2 port
  mkdir -p "$node"
  # Below the system's ephemeral ports: a client that keeps reconnecting to a
  # killed server could otherwise be given its port as its own and connect to
  # itself, and the server could not start again on it.
  local low
  low=$(awk '{print $1}' /proc/sys/net/ipv4/ip_local_port_range 2>/dev/null || echo 32768)
  [ "$low" -gt 21000 ] 2>/dev/null || low=32768
  for _ in $(seq 20); do
    # Cluster nodes also take PORT + 10000 for their bus.
    port=$((10000 + RANDOM % (low - 20000)))
    if port_busy "$port" || port_busy $((port + 10000)); then continue; fi
    rm -f "$node/redis.pid"
    write_conf "$node" "$port" "$cluster"
    redis-server "$node/redis.conf" >/dev/null 2>&1 || continue
    if wait_up "$node" "$port"; then
      echo "$port" >"$node/port"
      echo "$port"
      return 0
    fi
  done
  die "could not start redis-server in $node (see $node/redis.log)"
}

case $cmd in
start)
  echo "127.0.0.1:$(start_node "$dir" no)"
  ;;
cluster)
  addrs=()
  for n in 1 2 3; do addrs+=("127.0.0.1:$(start_node "$dir/node$n" yes)"); done
  REDISCLI_AUTH="${MONEYHALL_REDIS_PASSWORD:-}" redis-cli --cluster create "${addrs[@]}" \
    --cluster-replicas 0 --cluster-yes >"$dir/cluster-create.log" 2>&1 ||
    die "redis-cli --cluster create failed (see $dir/cluster-create.log)"
  for _ in $(seq 100); do
    ok=1
    for a in "${addrs[@]}"; do
      cli "${a##*:}" cluster info 2>/dev/null | grep -q "cluster_state:ok" || ok=0
    done
    [ $ok = 1 ] && break
    sleep 0.05
  done
  [ $ok = 1 ] || die "the cluster did not reach state ok"
  (IFS=,; echo "${addrs[*]}")
  ;;
restart)
  [ -f "$dir/port" ] || die "no server was started in $dir"
  port=$(cat "$dir/port")
  # The killed server's pid file would read as "the new one died" until the
  # new one writes its own.
  rm -f "$dir/redis.pid"
  redis-server "$dir/redis.conf" >/dev/null 2>&1 || die "redis-server did not start again"
  wait_up "$dir" "$port" ||
    die "redis-server did not answer again on its port: $(tail -n 3 "$dir/redis.log" 2>/dev/null)"
  echo "127.0.0.1:$port"
  ;;
stop)
  while IFS= read -r pidfile; do
    pid=$(cat "$pidfile" 2>/dev/null || true)
    [ -n "$pid" ] && kill "$pid" 2>/dev/null || true
    # Gone, or a zombie where nothing reaps daemons (a container's init).
    for _ in $(seq 100); do
      state=$(awk '{print $3}' "/proc/$pid/stat" 2>/dev/null || true)
      [ -z "$state" ] || [ "$state" = Z ] && break
      sleep 0.02
    done
    rm -f "$pidfile"
  done < <(find "$dir" -name redis.pid)
  ;;
*)
  die "unknown command $cmd"
  ;;
esac
