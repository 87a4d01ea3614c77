#pragma once
#include <functional>

// Work over many grid rows split into slices that run side by side: the
// rows are cut into equal consecutive slices, the calling thread takes the
// first, one extra thread each takes the rest, and the call returns when all
// are done. Each slice must write only its own part of any result.
namespace ParallelSlices {

// How many slices count rows make with at least minPerSlice rows each:
// 1..8, and no more than the machine has cores.
int Count(int count, int minPerSlice);

// Runs fn(slice, from, to) for every slice of 0..count.
void Run(int count, int slices, const std::function<void(int slice, int from, int to)> &fn);

// Runs fn(from, to) over 0..count in pieces of chunk rows, taken one after
// another by threads threads (the caller among them): on a busy machine a
// thread that gets little time holds up only a small piece.
void RunChunks(int count, int threads, int chunk, const std::function<void(int from, int to)> &fn);

} // namespace ParallelSlices
