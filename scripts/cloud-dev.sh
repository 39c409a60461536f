#!/usr/bin/env bash
# make cloud: a local Redis (AOF on, a password made at its first start, all
# in BUILD/cloud-dev and kept between runs), moneyhall-cloud on SERVICE (a
# loopback address) and nginx in front of it on LISTEN, until Ctrl-C stops
# all three.
#   cloud-dev.sh BUILD LISTEN SERVICE
set -euo pipefail
cd "$(dirname "$0")/.."
build=$1
listen=$2
service=$3
dir="$build/cloud-dev"
mkdir -p "$dir"
if [ -f "$dir/redis/port" ]; then
  addr=$(bash scripts/cloud-redis.sh restart "$dir/redis")
else
  addr=$(bash scripts/cloud-redis.sh start "$dir/redis")
fi
trap 'bash scripts/cloud-proxy.sh stop "$dir/proxy"; bash scripts/cloud-redis.sh stop "$dir/redis"' EXIT
pool=${MONEYHALL_PROXY_POOL:-32}
bash scripts/cloud-proxy.sh start "$dir/proxy" "$service" "$listen" >/dev/null
echo "cloud-dev: Redis data in $dir/redis; the service on $service behind nginx on $listen" \
  "(Ctrl-C stops all)"
MONEYHALL_REDIS_PASSWORD=$(cat "$dir/redis/password") MONEYHALL_CLOUD_LISTEN="$service" \
  MONEYHALL_REDIS_ADDR="$addr" MONEYHALL_CLOUD_THREADS=$((pool * 2)) \
  MONEYHALL_CLOUD_ADDRESS_HEADER=X-Real-IP "$build/src/cloud/moneyhall-cloud"
