// Where the report's rows stand while the object regions of a MASTER over table rows are written.
#pragma once

class KivoMarker;

struct KivoReportRowState {
  // An empty report row waits for the next object region.
  bool ready = false;
  // The template position the waiting row was copied from.
  int readyFrom = -1;
  // A filled copy wrote its row before the waiting row, which waits on for the next object: a
  // row copied once with its values, instead of an empty row pasted and its cells filled.
  bool readyLeftByFill = false;
  // A nested level of table rows ended the row of the region being written, before its own
  // rows: that region's row is not ended again.
  bool endedByLevel = false;
  // Where the last search for a new object's template row stopped, and what it found: the next
  // object's search goes back only that far, so that a table of N objects costs N steps, not N².
  struct Search {
    const KivoMarker *master = nullptr;
    const KivoMarker *region = nullptr;
    int rowAt = -1;
  };
  Search search;
};
