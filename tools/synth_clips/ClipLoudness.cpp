// Prints the loudness table of sound clips: length, channels, rate,
// integrated loudness, the loudest 400 ms, sample and true peak, and size.
//
//   clip_loudness <clip or folder>...
//
// A folder stands for every .wav and .ogg in it, by name. Exits non-zero
// when a clip cannot be read.

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "ClipIo.h"

// Arguments are first flattened into one list of clips and then measured one at a time, so a
// folder and single files can be mixed and the table keeps the order of the arguments.
int main(int argc, char** argv) {
  namespace fs = std::filesystem;
  namespace ClipIo = Velmora::Ossward::ClipIo;
  std::vector<fs::path> files;
  for (int i = 1; i < argc; ++i) {
    const fs::path p = argv[i];
    std::error_code ec;
    // With the error_code overload a path that does not exist counts as "not a folder" instead of
    // throwing. It then joins the list as a clip, and Read reports it.
    if (fs::is_directory(p, ec)) {
      std::vector<fs::path> found;
      for (const auto& e : fs::directory_iterator(p, ec))
        if (e.path().extension() == ".wav" || e.path().extension() == ".ogg") found.push_back(e.path());
      // directory_iterator promises no order, so the names are sorted to keep the table the same
      // from run to run.
      std::sort(found.begin(), found.end());
      files.insert(files.end(), found.begin(), found.end());
    } else {
      files.push_back(p);
    }
  }
  if (files.empty()) {
    std::fprintf(stderr, "usage: clip_loudness <clip or folder>...\n");
    return 2;
  }
  int failed = 0;
  std::uintmax_t total = 0;
  std::printf("| %-20s | %8s | %2s | %5s | %10s | %10s | %9s | %9s | %8s |\n", "clip", "length s", "ch", "Hz",
              "integrated", "max 400 ms", "peak", "true peak", "size KiB");
  // Each rule is its column's width plus the two spaces around the value, so 20 becomes 22.
  std::printf("|%s|%s|%s|%s|%s|%s|%s|%s|%s|\n", std::string(22, '-').c_str(), std::string(10, '-').c_str(),
              std::string(4, '-').c_str(), std::string(7, '-').c_str(), std::string(12, '-').c_str(),
              std::string(12, '-').c_str(), std::string(11, '-').c_str(), std::string(11, '-').c_str(),
              std::string(10, '-').c_str());
  for (const auto& f : files) {
    ClipIo::Pcm pcm;
    std::string error;
    if (!ClipIo::Read(f.string(), pcm, error)) {
      std::fprintf(stderr, "clip_loudness: %s: %s\n", f.string().c_str(), error.c_str());
      ++failed;
      // An unreadable clip gets no row, but the clips after it are still measured.
      continue;
    }
    std::error_code ec;
    const auto size = fs::file_size(f, ec);
    total += ec ? 0 : size;
    const auto l = ClipIo::Measure(pcm);
    char integrated[32];
    // Measure leaves -200 when nothing could be gated. Any limit between that and real loudness
    // tells the two apart.
    if (l.integrated > -150)
      std::snprintf(integrated, sizeof integrated, "%6.1f LUFS", l.integrated);
    else
      std::snprintf(integrated, sizeof integrated, "(too short)");
    std::printf("| %-20s | %8.2f | %2d | %5d | %10s | %5.1f LUFS | %4.1f dBFS | %4.1f dBTP | %8.1f |\n",
                f.filename().string().c_str(), pcm.Seconds(), pcm.channels, pcm.rate, integrated, l.maxMomentary,
                l.peak, l.truePeak, static_cast<double>(size) / 1024);
  }
  std::printf("\n%zu clips, %.2f MiB in all\n", files.size(), static_cast<double>(total) / (1024.0 * 1024.0));
  return failed == 0 ? 0 : 1;
}
