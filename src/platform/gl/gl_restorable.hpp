#pragma once
// Objects whose GL names die with their context: a browser may take a WebGL context away at any
// time and give a new, empty one later. Each object keeps what it needs to make its names again,
// as the platform's managed pool keeps a copy of every resource, and stands on its device's
// list, which has them all made again when the device is reset in the new context.

#include <vector>

namespace rollwisp::gl {

class GlRestorable {
 public:
  // Makes the object's GL names again in the current context from what it kept; the names of
  // the lost context are gone and are not deleted.
  virtual void restore() = 0;

 protected:
  ~GlRestorable() = default;
};

class GlRestoreList {
 public:
  // In the order the objects were made.
  void restoreAll() const;

 private:
  friend class GlRestoreEntry;
  std::vector<GlRestorable*> objects_;
};

// An object's place on its device's list, from its making to its end; the device outlives every
// object made on it.
class GlRestoreEntry {
 public:
  GlRestoreEntry(GlRestoreList& list, GlRestorable& object);
  ~GlRestoreEntry();
  GlRestoreEntry(const GlRestoreEntry&) = delete;
  GlRestoreEntry& operator=(const GlRestoreEntry&) = delete;

 private:
  GlRestoreList& list_;
  GlRestorable& object_;
};

}  // namespace rollwisp::gl
