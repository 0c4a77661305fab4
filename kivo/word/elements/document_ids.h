// The ids of the documents the system registers: drawn from one counter for the program's run.
#pragma once

// 1, 2, 3, ... in the order of the calls; 0 stands for no document and is never drawn.
[[nodiscard]] int nextDocumentId();
