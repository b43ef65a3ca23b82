# Sourced by the set-up scripts: `phase NAME command...` runs the command and
# prints how long it took ("phase NAME: N s"), which bench/ci_time.sh reads.
phase() {
  local name="$1" start=$SECONDS
  shift
  "$@"
  echo "phase $name: $((SECONDS - start)) s"
}
