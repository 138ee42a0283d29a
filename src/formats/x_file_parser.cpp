#include "formats/x_file_parser.hpp"

#include <string_view>

#include "formats/x_tokenizer.hpp"

namespace rollwisp {

namespace {

class Parser {
 public:
  Parser(std::span<const std::uint8_t> body, XFormat format) : tokens_(body, format) {}

  bool parse(XFile& file) {
    file_ = &file;
    for (;;) {
      const XToken token = tokens_.next();
      switch (token.kind) {
        case XTokenKind::end:
          return countReferences(file.root);
        case XTokenKind::templateKeyword:
          if (!skipTemplate()) {
            return false;
          }
          break;
        case XTokenKind::name:
          if (!parseObject(token.text, file.root, true, 1)) {
            return false;
          }
          break;
        default:
          return false;
      }
    }
  }

  // The check that failed, syntax when none said.
  XFault fault() const { return fault_ == XFault::none ? XFault::syntax : fault_; }

 private:
  bool fail(XFault fault) {
    if (fault_ == XFault::none) {
      fault_ = fault;
    }
    return false;
  }

  // Adds count to read, which may not pass limit.
  static bool addWithin(std::size_t& read, std::size_t count, std::size_t limit) {
    if (count > limit - read) {
      return false;
    }
    read += count;
    return true;
  }
  // "template Name { ... }", braces balanced inside.
  bool skipTemplate() {
    return tokens_.next().kind == XTokenKind::name &&
           tokens_.next().kind == XTokenKind::openBrace && skipToClose(1);
  }

  // Skips to the brace that closes the object whose opening brace was read at depth.
  bool skipToClose(int depth) {
    int open = 1;
    while (open > 0) {
      switch (tokens_.next().kind) {
        case XTokenKind::openBrace:
          if (depth + open >= maxXDepth) {
            return fail(XFault::depth);
          }
          ++open;
          break;
        case XTokenKind::closeBrace:
          --open;
          break;
        case XTokenKind::end:
        case XTokenKind::error:
          return false;
        default:
          break;
      }
    }
    return true;
  }

  bool countObject() { return ++objects_ <= maxXObjects || fail(XFault::objects); }

  // After the object's type: an optional name, the opening brace and an optional GUID.
  bool openObject(std::string_view& name) {
    name = {};
    if (tokens_.peek().kind == XTokenKind::name) {
      name = tokens_.next().text;
    }
    if (tokens_.next().kind != XTokenKind::openBrace) {
      return false;
    }
    if (tokens_.peek().kind == XTokenKind::guid) {
      tokens_.next();
    }
    return true;
  }

  void skipSeparators() {
    while (tokens_.peek().kind == XTokenKind::separator) {
      tokens_.next();
    }
  }

  bool readCount(std::uint32_t& value) {
    skipSeparators();
    const XToken token = tokens_.next();
    value = token.integer;
    return token.kind == XTokenKind::integer;
  }

  bool readFloat(float& value) {
    skipSeparators();
    const XToken token = tokens_.next();
    value = token.number;
    return token.kind == XTokenKind::integer || token.kind == XTokenKind::number;
  }

  // Whether count elements of valuesEach values can still follow.
  bool fits(std::uint32_t count, std::size_t valuesEach) const {
    return count <= tokens_.bytesLeft() / (valuesEach * tokens_.minValueBytes());
  }

  // read: the vectors of this kind read so far in the file.
  bool readVectors(std::uint32_t count, std::vector<Vector3>& vectors, std::size_t& read) {
    if (!fits(count, 3)) {
      return fail(XFault::countPastData);
    }
    if (!addWithin(read, count, maxXVertices)) {
      return fail(XFault::fileVertices);
    }
    vectors.resize(count);
    for (Vector3& v : vectors) {
      if (!readFloat(v.x) || !readFloat(v.y) || !readFloat(v.z)) {
        return false;
      }
    }
    return true;
  }

  // count faces whose corners index a list of `range` entries; with `shape`, each face must have
  // as many corners as the face of the same place in shape. read: the corners of this kind read
  // so far in the file.
  bool readFaces(std::uint32_t count, std::uint32_t range, XFaces& faces, const XFaces* shape,
                 std::size_t& read) {
    // A face is at least its corner count and three corners.
    if (!fits(count, 4)) {
      return fail(XFault::countPastData);
    }
    if (shape != nullptr && count != shape->sizes.size()) {
      return fail(XFault::mismatch);
    }
    faces.sizes.resize(count);
    for (std::uint32_t f = 0; f < count; ++f) {
      std::uint32_t size = 0;
      if (!readCount(size)) {
        return false;
      }
      // Fewer corners make no triangle, yet would cost the faces' walks all the same.
      if (size < 3) {
        return fail(XFault::smallFace);
      }
      if (!fits(size, 1)) {
        return fail(XFault::countPastData);
      }
      if (!addWithin(read, size, maxXCorners)) {
        return fail(XFault::fileCorners);
      }
      if (shape != nullptr && size != shape->sizes[f]) {
        return fail(XFault::mismatch);
      }
      faces.sizes[f] = size;
      for (std::uint32_t k = 0; k < size; ++k) {
        std::uint32_t corner = 0;
        if (!readCount(corner)) {
          return false;
        }
        if (corner >= range) {
          return fail(XFault::indexOutOfRange);
        }
        faces.corners.push_back(corner);
      }
    }
    return true;
  }

  // Each reference to a mesh places it once more, so it counts what the mesh counts. Meshes may
  // be named after the frames that refer to them, so this waits for the end of the file.
  bool countReferences(const XFrame& frame) {
    for (const std::string& name : frame.references) {
      const auto found = file_->meshesByName.find(name);
      if (found == file_->meshesByName.end()) {
        continue;
      }
      const XMesh& mesh = file_->meshes[found->second];
      if (!addWithin(positionsRead_, mesh.positions.size(), maxXVertices) ||
          !addWithin(normalsRead_, mesh.normals.size(), maxXVertices)) {
        return fail(XFault::fileVertices);
      }
      if (!addWithin(cornersRead_, mesh.faces.corners.size(), maxXCorners) ||
          !addWithin(normalCornersRead_, mesh.normalFaces.corners.size(), maxXCorners)) {
        return fail(XFault::fileCorners);
      }
    }
    for (const XFrame& child : frame.children) {
      if (!countReferences(child)) {
        return false;
      }
    }
    return true;
  }

  // The rest of an object whose own members have been read, up to its closing brace:
  // references are skipped, and each nested object, once opened, goes to readChild with its
  // type, at depth + 1.
  template <typename ReadChild>
  bool readChildren(int depth, ReadChild readChild) {
    for (;;) {
      skipSeparators();
      const XToken token = tokens_.next();
      if (token.kind == XTokenKind::closeBrace) {
        return true;
      }
      if (token.kind == XTokenKind::openBrace) {
        // A reference to data stored elsewhere is not followed.
        if (!skipToClose(depth)) {
          return false;
        }
        continue;
      }
      std::string_view name;
      if (token.kind != XTokenKind::name) {
        return false;
      }
      if (depth >= maxXDepth) {
        return fail(XFault::depth);
      }
      if (!openObject(name) || !readChild(token.text)) {
        return false;
      }
    }
  }

  // The rest of an object none of whose nested objects are wanted.
  bool closeObject(int depth) {
    return readChildren(depth, [&](std::string_view) { return skipToClose(depth + 1); });
  }

  bool parseMatrix(XFrame& frame, int depth) {
    for (auto& row : frame.transform.m) {
      for (float& value : row) {
        if (!readFloat(value)) {
          return false;
        }
      }
    }
    return closeObject(depth);
  }

  bool parseNormals(XMesh& mesh, int depth) {
    std::uint32_t count = 0;
    std::uint32_t faceCount = 0;
    mesh.normalFaces = {};
    return readCount(count) && readVectors(count, mesh.normals, normalsRead_) &&
           readCount(faceCount) &&
           readFaces(faceCount, count, mesh.normalFaces, &mesh.faces, normalCornersRead_) &&
           closeObject(depth);
  }

  bool parseTexCoords(XMesh& mesh, int depth) {
    std::uint32_t count = 0;
    if (!readCount(count)) {
      return false;
    }
    if (count != mesh.positions.size()) {
      return fail(XFault::mismatch);
    }
    mesh.texCoords.resize(count);
    for (auto& uv : mesh.texCoords) {
      if (!readFloat(uv[0]) || !readFloat(uv[1])) {
        return false;
      }
    }
    return closeObject(depth);
  }

  bool parseMesh(XMesh& mesh, int depth) {
    std::uint32_t vertexCount = 0;
    std::uint32_t faceCount = 0;
    if (!readCount(vertexCount) || !readVectors(vertexCount, mesh.positions, positionsRead_) ||
        !readCount(faceCount) ||
        !readFaces(faceCount, vertexCount, mesh.faces, nullptr, cornersRead_)) {
      return false;
    }
    return readChildren(depth, [&](std::string_view type) {
      return type == "MeshNormals"         ? parseNormals(mesh, depth + 1)
             : type == "MeshTextureCoords" ? parseTexCoords(mesh, depth + 1)
                                           : skipToClose(depth + 1);
    });
  }

  bool parseFrame(XFrame& frame, int depth) {
    for (;;) {
      skipSeparators();
      const XToken token = tokens_.next();
      if (token.kind == XTokenKind::closeBrace) {
        return true;
      }
      if (token.kind == XTokenKind::openBrace) {
        // "{ name }", "{ <guid> }" or "{ name <guid> }".
        XToken inside = tokens_.next();
        if (inside.kind == XTokenKind::name) {
          if (!countObject()) {
            return false;
          }
          frame.references.emplace_back(inside.text);
          inside = tokens_.next();
        }
        if (inside.kind == XTokenKind::guid) {
          inside = tokens_.next();
        }
        if (inside.kind != XTokenKind::closeBrace) {
          return false;
        }
        continue;
      }
      if (token.kind != XTokenKind::name || !parseObject(token.text, frame, false, depth + 1)) {
        return false;
      }
    }
  }

  // An object of the given type inside parent (the top level when atTop).
  bool parseObject(std::string_view type, XFrame& parent, bool atTop, int depth) {
    std::string_view name;
    if (depth > maxXDepth) {
      return fail(XFault::depth);
    }
    if (!openObject(name)) {
      return false;
    }
    if (type == "Frame") {
      if (!countObject()) {
        return false;
      }
      XFrame frame;
      if (!parseFrame(frame, depth)) {
        return false;
      }
      parent.children.push_back(std::move(frame));
      return true;
    }
    if (type == "Mesh") {
      if (!countObject()) {
        return false;
      }
      XMesh mesh;
      if (!parseMesh(mesh, depth)) {
        return false;
      }
      const std::size_t index = file_->meshes.size();
      file_->meshes.push_back(std::move(mesh));
      parent.meshes.push_back(index);
      if (!name.empty()) {
        file_->meshesByName.emplace(std::string(name), index);
      }
      return true;
    }
    if (type == "FrameTransformMatrix" && !atTop) {
      return parseMatrix(parent, depth);
    }
    return skipToClose(depth);
  }

  XTokenizer tokens_;
  XFile* file_ = nullptr;
  std::size_t positionsRead_ = 0;
  std::size_t normalsRead_ = 0;
  std::size_t cornersRead_ = 0;
  std::size_t normalCornersRead_ = 0;
  std::size_t objects_ = 0;
  XFault fault_ = XFault::none;
};

}  // namespace

std::optional<XFile> parseXFile(std::span<const std::uint8_t> data, XFault* fault) {
  const auto refuse = [fault](XFault why) {
    if (fault != nullptr) {
      *fault = why;
    }
    return std::nullopt;
  };
  if (data.size() > maxXFileBytes) {
    return refuse(XFault::fileSize);
  }
  const std::optional<XFormat> format = readXHeader(data);
  if (!format) {
    return refuse(XFault::header);
  }
  XFile file;
  Parser parser(data.subspan(xHeaderSize), *format);
  if (!parser.parse(file)) {
    return refuse(parser.fault());
  }
  if (fault != nullptr) {
    *fault = XFault::none;
  }
  return file;
}

}  // namespace rollwisp
