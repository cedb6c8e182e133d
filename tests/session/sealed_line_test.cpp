// Filled in by the sealed-line tests.
