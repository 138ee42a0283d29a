/*
 * Tracks live objects: each entry adds its object when constructed and removes it when destroyed,
 * and restoreAll() visits them in order.
 */
#include "gl_restorable.hpp"

namespace rollwisp::gl {

void GlRestoreList::restoreAll() const {
  for (GlRestorable* object : objects_) {
    object->restore();
  }
}

GlRestoreEntry::GlRestoreEntry(GlRestoreList& list, GlRestorable& object)
    : list_(list), object_(object) {
  list_.objects_.push_back(&object_);
}

GlRestoreEntry::~GlRestoreEntry() {
  std::erase(list_.objects_, &object_);
}

}  // namespace rollwisp::gl
