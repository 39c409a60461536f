#!/usr/bin/env bash
# make cloud: a local Redis (AOF on, in BUILD/cloud-dev, kept between runs)
# and moneyhall-cloud in front of it on LISTEN, until Ctrl-C stops both.
#   cloud-dev.sh BUILD LISTEN
set -euo pipefail
cd "$(dirname "$0")/.."
build=$1
listen=$2
dir="$build/cloud-dev"
mkdir -p "$dir"
if [ -f "$dir/redis/port" ]; then
  addr=$(bash scripts/cloud-redis.sh restart "$dir/redis")
else
  addr=$(bash scripts/cloud-redis.sh start "$dir/redis")
fi
trap 'bash scripts/cloud-redis.sh stop "$dir/redis"' EXIT
echo "cloud-dev: Redis data in $dir/redis; the service on $listen (Ctrl-C stops both)"
MONEYHALL_CLOUD_LISTEN="$listen" MONEYHALL_REDIS_ADDR="$addr" "$build/src/cloud/moneyhall-cloud"
