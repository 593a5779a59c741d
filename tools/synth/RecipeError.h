#pragma once
/// The one error a recipe author meets: it names the file, the JSON path inside it and what was expected.
#include <stdexcept>
#include <string>

namespace synth {

class RecipeError : public std::runtime_error {
 public:
  RecipeError(std::string file, std::string path, std::string message)
      : std::runtime_error(Compose(file, path, message)),
        file_(std::move(file)), path_(std::move(path)), message_(std::move(message)) {}

  const std::string& File() const { return file_; }
  /// JSON pointer of the offending value ("" for the whole file).
  const std::string& Path() const { return path_; }
  const std::string& Message() const { return message_; }

 private:
  static std::string Compose(const std::string& file, const std::string& path, const std::string& message) {
    std::string text = file;
    if (!path.empty()) text += ": " + path;
    return text + ": " + message;
  }
  std::string file_, path_, message_;
};

}  // namespace synth
