#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

class CHeap;

// The engine state the file-loading targets need, made once a process and
// kept: the heaps (system, temporary, game resource, animation unpacking,
// conversation, file cache), both caches, and a file manager serving "host0:" from a private
// temporary folder that goes at exit.
namespace fuzzenv {

void Init();

// Writes the bytes to host0:/<name> and answers that path.
std::string WriteHostFile(const std::string& name, const uint8_t* data, size_t size);
// The host folder behind host0:.
const std::string& HostFolder();

// Services the file manager until its loader is empty (bounded).
void RunLoader();

// The bytes used in every heap, for checking a read gave back all it took.
uint64_t HeapsUsed();
// Aborts, naming the target, when the heaps hold more than before.
void CheckHeapsBack(uint64_t before, const char* what);

// Reads every byte of a range, so the sanitizers see a read out of bounds.
void Touch(const void* data, int64_t size);
void TouchString(const char* text);

}  // namespace fuzzenv
