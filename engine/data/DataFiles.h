#pragma once
/// The whole data folder as the data lint sees it: every file is of a kind the program reads, and is read
/// the way the program reads it, so no file's faults stay hidden until play; and a file that nothing
/// names is reported, since nothing would ever read it.
#include <functional>
#include <string>
#include <vector>

namespace engine {

/// A kind of file the data folder may hold.
struct DataFileKind {
  /// A path relative to the data folder ("input.json"), or a folder ending in '/' ("animations/").
  std::string match;
  /// Read by the program by its own name (build.json, input.json), or opened on its own (a scene, with
  /// --scene): never reported as unused.
  bool entry = false;
  /// Reads the file (relative path) as the program does, adding one line per fault; empty when the lint
  /// reads this kind elsewhere (scenes and prefabs, by the scene loader).
  std::function<void(const std::string& rel, std::vector<std::string>& errors)> check;
};

struct DataFilesReport {
  std::vector<std::string> errors;
  /// Relative paths of files that are not entries and that no other data file names.
  std::vector<std::string> unused;
};

class DataFiles {
 public:
  /// Walks every file under the data folder, in name order. A file of no kind is an error (the program
  /// never reads it); the others are checked by their kind. A file counts as used when a string of another
  /// JSON file of the folder is its relative path ("animations/girl.json", "prefabs/player.json").
  static DataFilesReport Census(const std::vector<DataFileKind>& kinds);
};

}  // namespace engine
