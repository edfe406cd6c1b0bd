// Stands in for the browser in the About dialog tests: the https association points here while they run.
// Writes its first argument to the file named by KALVOR_OPEN_LOG; the file appears complete or not at all.
#include <windows.h>

#include <cstdio>
#include <string>

int main(int argc, char** argv) {
    char log[MAX_PATH] = {};
    if (argc < 2 || !GetEnvironmentVariableA("KALVOR_OPEN_LOG", log, MAX_PATH)) return 2;
    const std::string partial = std::string(log) + ".partial";
    FILE* file = std::fopen(partial.c_str(), "wb");
    if (!file) return 3;
    std::fputs(argv[1], file);
    if (std::fclose(file) != 0) return 3;
    return MoveFileExA(partial.c_str(), log, MOVEFILE_REPLACE_EXISTING) ? 0 : 3;
}
