#pragma once
// An effect of GLSL programs, one per pass. Parameter values are kept by name in the effect and
// applied to the pass's program when the pass begins; record members are GLSL struct uniforms
// ("light.dir"). Matrices are row-major for row vectors, so shaders write v * M.

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "effect_parser.hpp"
#include "gfx/graphics.hpp"
#include "gl_api.hpp"

namespace rollwisp::sdl_gl {

class GlEffect final : public Effect {
 public:
  struct Uniform {
    GLint location;
    GLenum type;
  };
  struct Pass {
    GLuint program;
    PassStates states;
    std::map<std::string, Uniform> uniforms;
  };
  struct Technique {
    std::string name;
    std::vector<Pass> passes;
  };

  explicit GlEffect(std::vector<Technique> techniques);
  ~GlEffect() override;
  GlEffect(const GlEffect&) = delete;
  GlEffect& operator=(const GlEffect&) = delete;

  EffectHandle getTechniqueByName(const char* name) override;
  HResult getTechniqueDesc(EffectHandle technique, TechniqueDesc& desc) override;
  HResult setTechnique(EffectHandle technique) override;
  HResult setMatrix(const char* name, const Matrix4& matrix) override;
  HResult setValue(const char* name, const void* data, std::uint32_t bytes) override;
  HResult setFloat(const char* name, float value) override;
  HResult setTexture(const char* name, Texture* texture) override;
  HResult begin(std::uint32_t& passCount, std::uint32_t flags) override;
  HResult beginPass(std::uint32_t pass) override;
  HResult endPass() override;
  HResult end() override;
  HResult onLostDevice() override;
  HResult onResetDevice() override;

 private:
  struct Value {
    std::vector<float> floats;
    Texture* texture = nullptr;
  };

  bool declares(const char* name) const;
  HResult store(const char* name, Value value);
  void applyValues(const Pass& pass) const;

  std::vector<Technique> techniques_;
  std::map<std::string, Value, std::less<>> values_;
  const Technique* current_ = nullptr;
  bool begun_ = false;
  bool inPass_ = false;
};

struct EffectBuildResult {
  std::unique_ptr<GlEffect> effect;
  // Compiler or parser messages when effect is null.
  std::string errors;
};

// Builds every pass of the parsed effect; fileName labels the messages, whose line numbers are
// those of the effect file.
EffectBuildResult buildEffect(const EffectSource& source, const std::string& fileName);

}  // namespace rollwisp::sdl_gl
