#pragma once
// An effect of GLSL programs, one per pass. A parameter is a uniform of one or more passes'
// programs; record members are GLSL struct uniforms ("light.dir"). Values are kept in the
// parameter, written there without allocating, and applied to the pass's program when the pass
// begins. Matrices are row-major for row vectors, so shaders write v * M.

#include <array>
#include <memory>
#include <string>
#include <vector>

#include "formats/effect_parser.hpp"
#include "gfx/graphics.hpp"
#include "gl_api.hpp"
#include "gl_features.hpp"
#include "gl_restorable.hpp"

namespace rollwisp::gl {

class GlEffect final : public Effect, public GlRestorable {
 public:
  struct Parameter {
    std::string name;
    // As set: up to a 4 x 4 matrix of floats, or a texture.
    std::array<float, 16> floats{};
    std::uint32_t floatCount = 0;
    Texture* texture = nullptr;
    bool set = false;
  };
  struct Uniform {
    std::string name;
    GLint location;
    GLenum type;
    // Filled in by the effect.
    Parameter* parameter = nullptr;
  };
  struct Program {
    GLuint program = 0;
    std::vector<Uniform> uniforms;
  };
  struct Pass {
    PassStates states;
    Program plain;
    // Built with the pass's switch defined, drawn with while the switch parameter is above 0;
    // no program for a pass without a switch.
    Program switched;
    std::string switchParameterName;
    // Filled in by the effect.
    const Parameter* switchParameter = nullptr;
  };
  struct Technique {
    std::string name;
    std::vector<Pass> passes;
  };

  // The techniques as built from the source, which is kept to build them again in a new context.
  GlEffect(std::vector<Technique> techniques, EffectSource source, std::string fileName,
           ShadingLanguage language, GlRestoreList& restoreList);
  ~GlEffect() override;
  GlEffect(const GlEffect&) = delete;
  GlEffect& operator=(const GlEffect&) = delete;

  EffectHandle getTechniqueByName(const char* name) override;
  // Members are named from the top ("light.dir"); a record is no parameter of its own here, so
  // a parent handle finds nothing.
  EffectHandle getParameterByName(EffectHandle parent, const char* name) override;
  HResult setTechnique(EffectHandle technique) override;
  HResult setMatrix(EffectHandle parameter, const Matrix4& matrix) override;
  HResult setValue(EffectHandle parameter, const void* data, std::uint32_t bytes) override;
  HResult setFloat(EffectHandle parameter, float value) override;
  HResult setTexture(EffectHandle parameter, Texture* texture) override;
  HResult begin(std::uint32_t& passCount, std::uint32_t flags) override;
  HResult beginPass(std::uint32_t pass) override;
  HResult endPass() override;
  HResult end() override;
  HResult onLostDevice() override;
  HResult onResetDevice() override;
  void restore() override;

 private:
  // Points each uniform and switch at the parameter of its name, made where there is none yet.
  void connectParameters();
  // The parameter a handle of this effect stands for; null for any other handle.
  Parameter* parameterOf(EffectHandle handle);
  HResult storeFloats(EffectHandle parameter, const void* data, std::uint32_t count);
  void applyValues(const Program& program) const;

  std::vector<Technique> techniques_;
  // Never resized after construction: handles point into it.
  std::vector<Parameter> parameters_;
  const Technique* current_ = nullptr;
  bool begun_ = false;
  bool inPass_ = false;
  EffectSource source_;
  std::string fileName_;
  ShadingLanguage language_;
  GlRestoreEntry restoreEntry_;
};

struct EffectBuildResult {
  std::unique_ptr<GlEffect> effect;
  // Compiler or parser messages when effect is null.
  std::string errors;
};

// Builds every pass of the parsed effect; fileName labels the messages, whose line numbers are
// those of the effect file. A switch parameter must be a uniform of the pass. The effect's code
// is GLSL that compiles as both languages.
EffectBuildResult buildEffect(const EffectSource& source, const std::string& fileName,
                              ShadingLanguage language, GlRestoreList& restoreList);

}  // namespace rollwisp::gl
