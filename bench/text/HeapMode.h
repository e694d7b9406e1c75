// Where the large blocks of a text benchmark come from. By default the C
// library maps every block above its mmap threshold afresh and unmaps it
// when freed, so each conversion of 32 MiB also pays the kernel for faulting
// in and zeroing the pages of its output (expensive on some virtual
// machines). With --warm_heap the heap keeps freed memory and hands it out
// again: the figures then show the conversions alone.
#pragma once

namespace RESTClient::bench {

// Takes --warm_heap out of the command line and, when it was there, sets the
// heap up so; returns whether it did.
bool TakeWarmHeapFlag(int& argc, char** argv);

// One line for the summary: which of the two heaps the figures are for.
const char* HeapModeDescription(bool warmHeap);

}  // namespace RESTClient::bench
