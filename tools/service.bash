# Sourced by the scripts that run the game beside its web service.
# start_service EXECUTABLE WORKDIR [SERVICE-ARGS...]: starts the service on a free loopback port with its
# output in WORKDIR; sets service_pid and service_url (empty when it did not start: its log is then in
# WORKDIR/service.log). stop_service: stops it, if it runs.
start_service() {
  local exe="$1" dir="$2"
  shift 2
  service_url=""
  "$exe" --port 0 "$@" >"$dir/service.out" 2>"$dir/service.log" &
  service_pid=$!
  for _ in $(seq 100); do
    service_url="$(sed -n 's/^novaraider-service: listening on //p' "$dir/service.out")"
    if [ -n "$service_url" ] || ! kill -0 "$service_pid" 2>/dev/null; then break; fi
    sleep 0.1
  done
  if [ -z "$service_url" ]; then
    stop_service
    return 1
  fi
}
stop_service() {
  if [ -n "${service_pid:-}" ]; then
    kill -TERM "$service_pid" 2>/dev/null || true
    wait "$service_pid" 2>/dev/null || true
    service_pid=""
  fi
}
