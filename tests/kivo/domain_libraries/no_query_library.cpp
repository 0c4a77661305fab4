// NoQuery.so: a library that loads but exports no "Query" entry.
extern "C" __attribute__((visibility("default"))) int Answer() { return 42; }
