# Sourced by the scripts: korva_jobs is how many compile jobs (and test processes) run at
# once, KORVA_JOBS when it is set, else one per processor that this process may use.
korva_jobs=${KORVA_JOBS:-$(nproc)}
case $korva_jobs in
  '' | *[!0-9]* | 0*) echo "KORVA_JOBS must be a whole number above 0, not '$korva_jobs'" >&2; exit 2 ;;
esac
