// zb-footprint-count: reads the memory trace valgrind's lackey tool writes
// (--trace-mem=yes) of zorumi-block or zb-frame-floor being played, for
// scripts/measure-footprint.sh, and tells how many distinct cache lines of
// code and of data the program touches each time it wakes. Between two
// frames the program sleeps for 12 ms and its lines grow cold, so what a
// wake costs follows the lines it touches more closely than its instructions.
//   zb-footprint-count START_FILE STOP_FILE MAPS_FILE
// A wake begins where the program enters the address START_FILE holds (in
// hex: the C library's select, which the toolkit sleeps in once a wake).
// Nothing is counted until START_FILE exists nor once STOP_FILE does; both
// are looked for every few million trace lines. MAPS_FILE, read at the end,
// is the traced process's /proc/PID/maps, to name where each line lies.
#include <sys/stat.h>

#include <algorithm>
#include <cinttypes>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <unordered_map>
#include <vector>

namespace {

constexpr int kLineBits = 6;                    // 64-byte cache lines
constexpr std::uint64_t kCodeBit = 1ULL << 63;  // marks a line of code in the keys below
constexpr unsigned kLookEvery = 1u << 22;       // trace lines between looks for the files

bool Exists(const char* path) {
  struct stat s {};
  return stat(path, &s) == 0;
}

struct TMapping {
  std::uint64_t Start = 0, End = 0;
  std::string Name;
};

// The traced process's mappings, each named by its file's base name, or
// "other memory" for the anonymous ones (heap, stacks, shared images).
std::vector<TMapping> ReadMappings(const char* path) {
  std::vector<TMapping> maps;
  std::ifstream in(path);
  std::string line;
  while (std::getline(in, line)) {
    std::istringstream fields(line);
    std::string range, perms, offset, device, inode, file;
    fields >> range >> perms >> offset >> device >> inode >> file;
    const std::size_t dash = range.find('-');
    if (dash == std::string::npos) continue;
    TMapping m;
    m.Start = std::strtoull(range.substr(0, dash).c_str(), nullptr, 16);
    m.End = std::strtoull(range.substr(dash + 1).c_str(), nullptr, 16);
    const std::size_t slash = file.rfind('/');
    m.Name = file.empty() || file[0] == '['
                 ? "other memory"
                 : (slash == std::string::npos ? file : file.substr(slash + 1));
    maps.push_back(m);
  }
  std::sort(maps.begin(), maps.end(),
            [](const TMapping& a, const TMapping& b) { return a.Start < b.Start; });
  return maps;
}

std::string NameOf(const std::vector<TMapping>& maps, std::uint64_t address) {
  auto after = std::upper_bound(maps.begin(), maps.end(), address,
                                [](std::uint64_t a, const TMapping& m) { return a < m.Start; });
  if (after == maps.begin()) return "unmapped";
  const TMapping& m = *(after - 1);
  return address < m.End ? m.Name : "unmapped";
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 4) {
    std::fprintf(stderr, "usage: zb-footprint-count START_FILE STOP_FILE MAPS_FILE < trace\n");
    return 2;
  }
  const char* start_file = argv[1];
  const char* stop_file = argv[2];
  std::uint64_t start = 0;  // 0 until START_FILE is read
  bool stopped = false;
  std::vector<std::uint64_t> wake;                            // the lines of the wake going on
  std::unordered_map<std::uint64_t, std::uint32_t> wakes_of;  // line -> wakes that touched it
  std::uint64_t wakes = 0;
  std::vector<std::uint64_t> sizes;  // each wake's distinct lines
  bool in_wake = false;
  auto end_wake = [&] {
    std::sort(wake.begin(), wake.end());
    wake.erase(std::unique(wake.begin(), wake.end()), wake.end());
    for (const std::uint64_t line : wake) ++wakes_of[line];
    sizes.push_back(wake.size());
    wake.clear();
    ++wakes;
  };

  char text[256];
  unsigned since_look = kLookEvery;
  while (std::fgets(text, sizeof text, stdin) != nullptr) {
    if (++since_look >= kLookEvery) {
      since_look = 0;
      if (start == 0 && Exists(start_file)) {
        std::ifstream in(start_file);
        std::string hex;
        in >> hex;
        start = std::strtoull(hex.c_str(), nullptr, 16);
      }
      if (start != 0 && !stopped && Exists(stop_file)) stopped = true;
    }
    if (start == 0 || stopped) continue;
    // " L 1ffefffe40,8", " S ...", " M ...", "I  04016d10,3"; the rest is
    // valgrind's own talk.
    const char* p = text;
    while (*p == ' ') ++p;
    const char kind = *p;
    if (kind != 'I' && kind != 'L' && kind != 'S' && kind != 'M') continue;
    ++p;
    while (*p == ' ') ++p;
    char* end = nullptr;
    const std::uint64_t address = std::strtoull(p, &end, 16);
    if (end == p || *end != ',') continue;
    if (kind == 'I' && address == start) {
      // A wake ends where the next begins; the part before the first is left out.
      if (in_wake) end_wake();
      in_wake = true;
    }
    if (!in_wake) continue;
    wake.push_back((address >> kLineBits) | (kind == 'I' ? kCodeBit : 0));
  }
  // The wake cut short by the stop (or the end) is left out too.
  if (wakes == 0) {
    std::fprintf(stderr, "zb-footprint-count: no whole wake was traced\n");
    return 1;
  }

  const std::vector<TMapping> maps = ReadMappings(argv[3]);
  std::map<std::string, std::uint64_t> code, data;
  std::uint64_t code_sum = 0, data_sum = 0;
  for (const auto& [key, count] : wakes_of) {
    const std::uint64_t address = (key & ~kCodeBit) << kLineBits;
    if (key & kCodeBit) {
      code[NameOf(maps, address)] += count;
      code_sum += count;
    } else {
      data[NameOf(maps, address)] += count;
      data_sum += count;
    }
  }
  const double n = static_cast<double>(wakes);
  std::printf("wakes traced: %" PRIu64 "\n", wakes);
  std::printf("distinct cache lines a wake: %.0f (code %.0f, data %.0f)\n",
              (code_sum + data_sum) / n, code_sum / n, data_sum / n);
  auto list = [n](const char* what, const std::map<std::string, std::uint64_t>& by_name) {
    std::vector<std::pair<std::uint64_t, std::string>> sorted;
    for (const auto& [name, count] : by_name) sorted.emplace_back(count, name);
    std::sort(sorted.rbegin(), sorted.rend());
    for (const auto& [count, name] : sorted)
      if (count / n >= 0.5) std::printf("  %s in %s: %.0f\n", what, name.c_str(), count / n);
  };
  // Most wakes are frames alike; a few (a serve, a new game) paint the whole
  // playfield again and weigh far more.
  std::sort(sizes.begin(), sizes.end());
  const std::size_t heavy = sizes.size() / 50;
  std::uint64_t heavy_sum = 0;
  for (std::size_t i = sizes.size() - heavy; i < sizes.size(); ++i) heavy_sum += sizes[i];
  std::printf("the median wake: %" PRIu64
              " lines; the heaviest 2%% of wakes: %.0f%% of all lines\n",
              sizes[sizes.size() / 2], 100.0 * heavy_sum / (code_sum + data_sum));
  // The frames of play without the few whole-playfield paints, whose number
  // in a run follows the tracing's pace more than the program.
  const std::size_t light = std::max<std::size_t>(1, sizes.size() * 95 / 100);
  std::uint64_t light_sum = 0;
  for (std::size_t i = 0; i < light; ++i) light_sum += sizes[i];
  std::printf("the lightest 95%% of wakes: %.0f lines on average\n",
              static_cast<double>(light_sum) / static_cast<double>(light));
  list("code", code);
  list("data", data);
  return 0;
}
