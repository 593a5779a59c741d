#pragma once
/// One running copy of the game per save folder. Two copies on one folder would replace each other's
/// saves mid-write; the second is told the game is already running instead.
#include <string>

namespace engine {

enum class LockStatus {
  Held,         ///< this process holds the folder
  Busy,         ///< another process holds it: the game is already running on it
  Unsupported,  ///< the folder cannot be locked here (reason given); the game goes on without a lock
};

class FolderLock {
 public:
  /// Locks dir for as long as the process runs (or until Release). The lock is on the folder itself, so
  /// nothing is created in it and a read-only folder can be locked too. Locking the folder already held
  /// is Held again.
  static LockStatus Acquire(const std::string& dir, std::string& reason);
  /// Lets the folder go (tests; the end of the process does it otherwise).
  static void Release();
};

}  // namespace engine
