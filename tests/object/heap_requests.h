// Counts the program's requests to operator new while counting is on, for the tests of members that must
// take nothing from the heap. heap_requests.cpp replaces operator new for the whole program.
#pragma once

void StartCountingHeapRequests();
// The requests since the start; counting stops.
long StopCountingHeapRequests();
