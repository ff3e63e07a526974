// Prints how the effects measure against what they are cut to: length, when
// the energy is over and what is left after it, the loss through a phone's
// speaker, the loudest moment and where it falls, and the band distance of
// every pair (the refusals' rows in full, and the median of all pairs).
//
//   effect_report <folder>
//
// Music and jingles in the folder are left out. Exits non-zero when a clip
// cannot be read.

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "ClipAnalysis.h"
#include "ClipIo.h"

// Returns 2 for wrong arguments or a folder without effects and 1 when some clip failed to read;
// the reports are still printed for the others.
int main(int argc, char** argv) {
  namespace fs = std::filesystem;
  namespace ClipIo = Velmora::Ossward::ClipIo;
  if (argc != 2) {
    std::fprintf(stderr, "usage: effect_report <folder>\n");
    return 2;
  }
  std::vector<fs::path> files;
  std::error_code ec;
  // With an error code the iterator does not throw: a folder that cannot be opened yields no
  // entries and ends in the "no effects" message.
  for (const auto& e : fs::directory_iterator(argv[1], ec)) {
    const std::string name = e.path().stem().string();
    // rfind with position 0 can match only at the start, so this is a prefix test.
    if (e.path().extension() == ".ogg" && name.rfind("bgm_", 0) != 0 && name.rfind("jingle_", 0) != 0)
      files.push_back(e.path());
  }
  // Directory order is unspecified; sorting keeps the rows the same from run to run.
  std::sort(files.begin(), files.end());
  if (files.empty()) {
    std::fprintf(stderr, "effect_report: no effects in %s\n", argv[1]);
    return 2;
  }
  int failed = 0;
  std::map<std::string, ClipIo::Bands> bands;
  std::string chimes;
  std::printf("| %-13s | length s | 99 %% at s | tail s | phone loss dB | peak dBFS | max 400 ms LUFS | peak at s |\n",
              "effect");
  std::printf("|---|---|---|---|---|---|---|---|\n");
  for (const auto& f : files) {
    ClipIo::Pcm pcm;
    std::string error;
    if (!ClipIo::Read(f.string(), pcm, error)) {
      std::fprintf(stderr, "effect_report: %s: %s\n", f.string().c_str(), error.c_str());
      // An unreadable clip gets no entry in bands either, so it takes no part in the comparisons
      // below.
      ++failed;
      continue;
    }
    const std::string id = f.stem().string();
    const auto l = ClipIo::Measure(pcm);
    // Steps of 10 ms, so an index times 0.01 is the time at which the step begins. Of equally loud
    // steps the first wins.
    const auto env = ClipIo::EnvelopeDb(pcm, 0.01);
    const auto loudest = std::max_element(env.begin(), env.end()) - env.begin();
    std::printf("| %-13s | %8.2f | %9.2f | %6.2f | %13.1f | %9.1f | %15.1f | %9.2f |\n", id.c_str(), pcm.Seconds(),
                ClipIo::EnergyReached(pcm, 1 - ClipIo::TailShare), ClipIo::TailAfterEnergy(pcm),
                ClipIo::PhoneLossDb(pcm), l.peak, l.maxMomentary, static_cast<double>(loudest) * 0.01);
    bands[id] = ClipIo::OctaveBands(pcm);
    if (id == "star" || id == "level_up") {
      static const char* names[] = {"C", "C#", "D", "Eb", "E", "F", "F#", "G", "Ab", "A", "Bb", "B"};
      // The pitch classes of D natural minor: D, E, F, G, A, Bb and C.
      const auto fit = ClipIo::FitKey(pcm, {2, 4, 5, 7, 9, 10, 0});
      // A silent clip has class -1, which must not index names.
      chimes += "  " + id + ": strongest note " + (fit.strongestClass < 0 ? "-" : names[fit.strongestClass]) + ", " +
                std::to_string(std::lround(fit.shareInScale * 100)) + " % of the notes in D minor\n";
    }
  }
  std::printf("\nResult chimes against the victory jingle's D minor:\n%s", chimes.c_str());
  std::vector<double> all;
  std::vector<std::pair<double, std::string>> pairs;
  // Starting b after a visits each pair once and never a clip with itself: 4 clips make 6 pairs.
  for (auto a = bands.begin(); a != bands.end(); ++a)
    for (auto b = std::next(a); b != bands.end(); ++b) {
      const double d = ClipIo::BandDistance(a->second, b->second);
      all.push_back(d);
      pairs.emplace_back(d, a->first + " / " + b->first);
    }
  // Orders by distance first and by name between equals, so the closest pairs lead the list.
  std::sort(pairs.begin(), pairs.end());
  // The yardstick for everything below; with a single clip there are no pairs and it is 0.
  const double median = ClipIo::Median(all);
  std::printf("\n%zu pairs, median band distance %.2f dB; the closest:\n", all.size(), median);
  for (std::size_t i = 0; i < std::min<std::size_t>(8, pairs.size()); ++i)
    std::printf("  %5.2f dB  %s\n", pairs[i].first, pairs[i].second.c_str());
  for (const auto& refusal : ClipIo::Refusals()) {
    const auto r = bands.find(refusal);
    // A refusal missing from the folder, or unreadable, is skipped without counting as a failure.
    if (r == bands.end()) continue;
    double closest = 1e9;
    std::string closestId;
    for (const auto& success : ClipIo::Successes()) {
      const auto s = bands.find(success);
      if (s == bands.end()) continue;
      const double d = ClipIo::BandDistance(r->second, s->second);
      // Strictly less, so of two equally close successes the earlier in the list is named.
      if (d < closest) {
        closest = d;
        closestId = success;
      }
    }
    // The second figure is negative when the closest success is nearer than a typical pair: 4.5 dB
    // against a median of 6 prints -1.50.
    std::printf("\n%s: closest success %s at %.2f dB, %+.2f dB from the median\n", refusal.c_str(), closestId.c_str(),
                closest, closest - median);
    std::printf("\n| %s to | band distance dB | bands 63 Hz .. 16 kHz (dB of the clip's energy) |\n|---|---|---|\n",
                refusal.c_str());
    for (const auto& [id, b] : bands) {
      // Its distance to itself would be 0; its bands follow in a row of their own after the loop.
      if (id == refusal) continue;
      std::printf("| %-13s | %5.2f%s |", id.c_str(), ClipIo::BandDistance(r->second, b),
                  ClipIo::BandDistance(r->second, b) < median ? " (under the median)" : "");
      // Nine values, lowest band first, in whole dB.
      for (double v : b) std::printf(" %4.0f", v);
      std::printf(" |\n");
    }
    std::printf("| (%s itself) | |", refusal.c_str());
    for (double v : r->second) std::printf(" %4.0f", v);
    std::printf(" |\n");
  }
  return failed == 0 ? 0 : 1;
}
