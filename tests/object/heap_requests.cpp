// The program's operator new: malloc, as the library's own, and a count while counting is on. The
// library's other forms (array, nothrow) call this one; its operator delete frees with free.
#include "tests/object/heap_requests.h"

#include <atomic>
#include <cstdlib>
#include <new>

namespace {

std::atomic<bool> counting;
std::atomic<long> requests;

}  // namespace

void* operator new(std::size_t size) {
    if (counting) ++requests;
    if (void* block = std::malloc(size ? size : 1)) return block;
    throw std::bad_alloc();
}

void StartCountingHeapRequests() {
    requests = 0;
    counting = true;
}

long StopCountingHeapRequests() {
    counting = false;
    return requests;
}
