/*
 * Runs the content check from the command line: takes a content folder and perhaps a built art
 * folder, prints the problems and turns the result into an exit code.
 */
#include <cstdio>
#include <filesystem>
#include <string_view>

#include "ContentCheck.h"
#include "engine/core/Log.h"

int main(int argc, char** argv) {
  const bool withArt = argc == 4 && std::string_view(argv[2]) == "--art";
  // One argument, or three with --art in the middle; other forms exit with 2, which tells misuse
  // from the 1 of bad content.
  if (argc != 2 && !withArt) {
    std::fprintf(stderr, "usage: %s <content folder> [--art <built art folder>]\n",
                 argc > 0 ? argv[0] : "content_check");
    return 2;
  }
  // The checker prints the asset database's lines itself, once each.
  Velmora::Ossward::Engine::Log::SetEchoToStderr(false);
  const auto problems = Velmora::Ossward::Tools::CheckContent(
      std::filesystem::path(argv[1]), withArt ? std::filesystem::path(argv[3]) : std::filesystem::path());
  for (const auto& p : problems) std::printf("%s\n", p.c_str());
  if (!problems.empty()) {
    std::printf("content check failed: %zu problem(s)\n", problems.size());
    return 1;
  }
  std::printf("content check passed\n");
  return 0;
}
