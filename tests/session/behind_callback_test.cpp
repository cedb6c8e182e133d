// Filled in by the monitor tests behind a held callback thread.
