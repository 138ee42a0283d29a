/*
 * Compiles the passes of a parsed effect into GL programs and runs them behind an effect interface
 * in the style of D3DX. buildEffect has buildTechniques compile every pass, then hands the
 * programs to a GlEffect, which gathers their uniforms into one parameter per name. The set
 * functions only store values in those parameters; beginPass picks a program, sets the depth, cull
 * and blend state and uploads what is stored. Calls nest as begin, beginPass, endPass, end, and a
 * value set inside a pass reaches GL at the next beginPass. Building, drawing, restoring and
 * destroying need the GL context to be current.
 */
#include "gl_effect.hpp"

#include <algorithm>
#include <cstring>
#include <sstream>

#include "gl_program.hpp"
#include "gl_texture.hpp"

namespace rollwisp::gl {

namespace {

// define, when not empty, is #defined before the effect's code.
std::string stageSource(const ShaderBlock& shared, const ShaderBlock& stage,
                        const std::string& define) {
  // #line makes the compiler count lines of the effect file.
  std::ostringstream source;
  // The define goes before the first #line, so the extra line does not shift the numbers the
  // compiler reports.
  if (!define.empty()) {
    source << "#define " << define << "\n";
  }
  source << "#line " << shared.line << "\n"
         << shared.code << "\n"
         << "#line " << stage.line << "\n"
         << stage.code << "\n";
  return source.str();
}

// Mesa writes "0:line(column): ..."; the source string number becomes the file's name.
std::string labelLog(const std::string& log, const std::string& fileName) {
  // With the file name "a.fx", "0:12(5): error" becomes "a.fx:12(5): error". Lines that do not
  // begin with "0:", such as those of drivers with another format, pass through unchanged.
  std::istringstream lines(log);
  std::string line;
  std::string labelled;
  while (std::getline(lines, line)) {
    if (line.rfind("0:", 0) == 0) {
      line = fileName + line.substr(1);
    }
    labelled += line + "\n";
  }
  return labelled;
}

// Asks the linked program for its uniforms, so one that the compiler dropped as unused is not
// listed and gets no parameter from this program. The parameter pointers stay null until
// connectParameters fills them.
std::vector<GlEffect::Uniform> activeUniforms(GLuint program) {
  std::vector<GlEffect::Uniform> uniforms;
  GLint count = 0;
  glGetProgramiv(program, GL_ACTIVE_UNIFORMS, &count);
  for (GLint i = 0; i < count; ++i) {
    char name[256] = {};
    GLsizei length = 0;
    GLint size = 0;
    GLenum type = 0;
    glGetActiveUniform(program, static_cast<GLuint>(i), sizeof(name), &length, &size, &type, name);
    const GLint location = glGetUniformLocation(program, name);
    // Built-in uniforms and members of uniform blocks are active but have location -1; they cannot
    // be set through glUniform calls.
    if (location >= 0) {
      uniforms.push_back({name, location, type});
    }
  }
  return uniforms;
}

GLenum depthFuncOf(DepthFunc func) {
  switch (func) {
    case DepthFunc::never:
      return GL_NEVER;
    case DepthFunc::less:
      return GL_LESS;
    case DepthFunc::equal:
      return GL_EQUAL;
    case DepthFunc::lessEqual:
      return GL_LEQUAL;
    case DepthFunc::greater:
      return GL_GREATER;
    case DepthFunc::notEqual:
      return GL_NOTEQUAL;
    case DepthFunc::greaterEqual:
      return GL_GEQUAL;
    case DepthFunc::always:
      return GL_ALWAYS;
  }
  return GL_LEQUAL;
}

// Sets each of these states outright, as nothing puts them back after a pass: the next pass or the
// text drawing must not rely on what it finds.
void applyStates(const PassStates& states) {
  // The test stays on even for DepthFunc::always, because GL writes no depth while the test is
  // disabled.
  glEnable(GL_DEPTH_TEST);
  glDepthFunc(depthFuncOf(states.depthFunc));
  glDepthMask(states.depthWrite ? GL_TRUE : GL_FALSE);
  // The image is shown as rendered (lower-left origin), so a face that the viewer sees turning
  // clockwise is clockwise for GL too.
  if (states.cull == CullMode::none) {
    glDisable(GL_CULL_FACE);
  } else {
    glEnable(GL_CULL_FACE);
    glCullFace(GL_BACK);
    // The mode names the winding to remove, while GL is told the winding to keep: to cull
    // counter-clockwise faces, clockwise ones are made the front and the back is culled.
    glFrontFace(states.cull == CullMode::counterClockwise ? GL_CW : GL_CCW);
  }
  if (states.blend) {
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
  } else {
    glDisable(GL_BLEND);
  }
}

// The number of floats a uniform of this type takes, at most the 16 that a Parameter holds. 0
// marks a type that is not set from floats, which applyValues passes over.
std::size_t floatsOf(GLenum type) {
  switch (type) {
    case GL_FLOAT:
      return 1;
    case GL_FLOAT_VEC2:
      return 2;
    case GL_FLOAT_VEC3:
      return 3;
    case GL_FLOAT_VEC4:
      return 4;
    case GL_FLOAT_MAT4:
      return 16;
    default:
      return 0;
  }
}

void deletePrograms(const std::vector<GlEffect::Technique>& techniques) {
  for (const GlEffect::Technique& technique : techniques) {
    for (const GlEffect::Pass& pass : technique.passes) {
      // Deleting program 0 is ignored.
      glDeleteProgram(pass.plain.program);
      glDeleteProgram(pass.switched.program);
    }
  }
}

// Handles are the addresses of the effect's own techniques and parameters.
template <typename T>
EffectHandle handleOf(const T* object) {
  return reinterpret_cast<EffectHandle>(object);
}

// Builds all passes or none: on the first failure the programs made so far are deleted, techniques
// is emptied and errors says which pass failed. The result keeps the order of the source, which
// restore relies on to match old and new passes by index.
bool buildTechniques(const EffectSource& source, const std::string& fileName,
                     ShadingLanguage language, std::vector<GlEffect::Technique>& techniques,
                     std::string& errors) {
  // Labels a pass's messages.
  const auto failure = [&](const TechniqueSource& technique, const PassSource& pass,
                           const std::string& message) {
    errors = fileName + ": technique " + technique.name + ", pass " + pass.name + " (vertex " +
             source.vertexBlocks[pass.vertex].name + ", fragment " +
             source.fragmentBlocks[pass.fragment].name + "):\n" + message;
    // The programs are plain GL names that no destructor frees, so they must be deleted before the
    // list that holds them is cleared.
    deletePrograms(techniques);
    techniques.clear();
    return false;
  };
  for (const TechniqueSource& technique : source.techniques) {
    techniques.push_back({technique.name, {}});
    for (const PassSource& pass : technique.passes) {
      const ShaderBlock& vertex = source.vertexBlocks[pass.vertex];
      const ShaderBlock& fragment = source.fragmentBlocks[pass.fragment];
      GlEffect::Pass& built = techniques.back().passes.emplace_back();
      built.states = pass.states;
      built.switchParameterName = pass.switchParameter;
      // The empty string stands for the plain build. A pass with a switch is built twice, first
      // without the define and then with it; a pass without one leaves switched at program 0.
      const std::vector<std::string> defines = pass.switchName.empty()
                                                   ? std::vector<std::string>{""}
                                                   : std::vector<std::string>{"", pass.switchName};
      for (const std::string& define : defines) {
        ProgramResult program = buildProgram(language, stageSource(source.shared, vertex, define),
                                             stageSource(source.shared, fragment, define));
        if (program.program == 0) {
          return failure(technique, pass, labelLog(program.log, fileName));
        }
        GlEffect::Program& target = define.empty() ? built.plain : built.switched;
        // Stored at once, so that a later failure, even of this pass's second build, finds this
        // program in techniques and deletes it.
        target = {program.program, activeUniforms(program.program)};
      }
      const auto reads = [&](const GlEffect::Program& program) {
        return std::any_of(
            program.uniforms.begin(), program.uniforms.end(),
            [&](const GlEffect::Uniform& u) { return u.name == pass.switchParameter; });
      };
      // One of the two builds reading the parameter is enough: code inside the switch's #ifdef may
      // be its only reader, and then the plain program does not list it.
      if (!pass.switchParameter.empty() && !reads(built.plain) && !reads(built.switched)) {
        return failure(
            technique, pass,
            "the switch parameter '" + pass.switchParameter + "' is no uniform of the pass\n");
      }
    }
  }
  return true;
}

}  // namespace

// Takes over the programs in techniques, which the destructor deletes. current_, the handles and
// the uniforms' pointers hold addresses inside techniques_ and parameters_, so neither vector may
// reallocate once this has run.
GlEffect::GlEffect(std::vector<Technique> techniques, EffectSource source, std::string fileName,
                   ShadingLanguage language, GlRestoreList& restoreList)
    : techniques_(std::move(techniques)),
      source_(std::move(source)),
      fileName_(std::move(fileName)),
      language_(language),
      restoreEntry_(restoreList, *this) {
  // Like D3DX, the first technique is selected until another is.
  current_ = techniques_.empty() ? nullptr : &techniques_.front();
  // One parameter per uniform name, however many passes read it; reserved in full, as handles
  // point into the vector.
  std::size_t names = 0;
  for (const Technique& technique : techniques_) {
    for (const Pass& pass : technique.passes) {
      // An upper bound, with 1 for the switch parameter: a pass with 5 plain and 6 switched
      // uniforms reserves 12 places, though names shared between the two builds take one place
      // each.
      names += pass.plain.uniforms.size() + pass.switched.uniforms.size() + 1;
    }
  }
  parameters_.reserve(names);
  connectParameters();
}

GlEffect::~GlEffect() {
  deletePrograms(techniques_);
}

// Runs after construction and again after a restore. The second time the names are found rather
// than added, so the fresh uniforms point at the old parameters with their values.
void GlEffect::connectParameters() {
  const auto parameterNamed = [this](const std::string& name) {
    auto found = std::find_if(parameters_.begin(), parameters_.end(),
                              [&](const Parameter& p) { return p.name == name; });
    if (found == parameters_.end()) {
      parameters_.push_back({name});
      found = parameters_.end() - 1;
    }
    return &*found;
  };
  for (Technique& technique : techniques_) {
    for (Pass& pass : technique.passes) {
      for (Program* program : {&pass.plain, &pass.switched}) {
        for (Uniform& uniform : program->uniforms) {
          uniform.parameter = parameterNamed(uniform.name);
        }
      }
      if (!pass.switchParameterName.empty()) {
        pass.switchParameter = parameterNamed(pass.switchParameterName);
      }
    }
  }
}

// The same source builds the same techniques and passes, so each program and its uniforms take
// the place of the lost one; techniques and parameters, which handles point at, stay, and so do
// the values set.
void GlEffect::restore() {
  std::vector<Technique> rebuilt;
  std::string errors;
  if (!buildTechniques(source_, fileName_, language_, rebuilt, errors)) {
    // The compiler took this source before; a new context that will not is a driver's fault,
    // and the passes draw nothing.
    for (Technique& technique : techniques_) {
      for (Pass& pass : technique.passes) {
        // The old names belonged to the lost context, so they are dropped without glDeleteProgram.
        // With the uniform list empty too, applyValues has nothing to upload.
        pass.plain = Program{};
        pass.switched = Program{};
      }
    }
    return;
  }
  for (std::size_t t = 0; t < techniques_.size(); ++t) {
    for (std::size_t p = 0; p < techniques_[t].passes.size(); ++p) {
      // The old program is overwritten, not deleted: its number may already name a new program in
      // this context.
      techniques_[t].passes[p].plain = std::move(rebuilt[t].passes[p].plain);
      techniques_[t].passes[p].switched = std::move(rebuilt[t].passes[p].switched);
    }
  }
  // The moved uniforms still have null parameters, which applyValues would dereference.
  connectParameters();
}

// Matches the exact name, case included. The handle is an address inside techniques_, so it holds
// as long as the effect does, across a restore too.
EffectHandle GlEffect::getTechniqueByName(const char* name) {
  if (name == nullptr) {
    return nullptr;
  }
  for (const Technique& technique : techniques_) {
    if (technique.name == name) {
      return handleOf(&technique);
    }
  }
  return nullptr;
}

EffectHandle GlEffect::getParameterByName(EffectHandle parent, const char* name) {
  if (parent != nullptr || name == nullptr) {
    return nullptr;
  }
  // Only active uniforms and switch parameters are here, so a uniform declared in the source but
  // unused by the built programs gives null.
  for (const Parameter& parameter : parameters_) {
    if (parameter.name == name) {
      return handleOf(&parameter);
    }
  }
  return nullptr;
}

// Accepts only a handle of this effect; a null or foreign one leaves the current technique
// selected.
HResult GlEffect::setTechnique(EffectHandle technique) {
  for (const Technique& candidate : techniques_) {
    if (technique == handleOf(&candidate)) {
      current_ = &candidate;
      return okResult;
    }
  }
  return invalidCall;
}

// Compares addresses and never follows the handle, so a null, stale or foreign one simply finds
// nothing.
GlEffect::Parameter* GlEffect::parameterOf(EffectHandle handle) {
  for (Parameter& parameter : parameters_) {
    if (handle == handleOf(&parameter)) {
      return &parameter;
    }
  }
  return nullptr;
}

HResult GlEffect::storeFloats(EffectHandle handle, const void* data, std::uint32_t count) {
  Parameter* parameter = parameterOf(handle);
  if (parameter == nullptr || data == nullptr) {
    return invalidCall;
  }
  // Floats beyond the 16th are dropped. A shorter value lowers floatCount, and applyValues then
  // skips uniforms that need more: 3 floats stored for a vec4 are not uploaded.
  parameter->floatCount = std::min<std::uint32_t>(count, parameter->floats.size());
  std::memcpy(parameter->floats.data(), data, parameter->floatCount * sizeof(float));
  parameter->set = true;
  return okResult;
}

HResult GlEffect::setMatrix(EffectHandle parameter, const Matrix4& matrix) {
  return storeFloats(parameter, &matrix.m[0][0], 16);
}

// The size is in bytes and a remainder is cut off: 12 bytes store 3 floats, and so do 14.
HResult GlEffect::setValue(EffectHandle parameter, const void* data, std::uint32_t bytes) {
  return storeFloats(parameter, data, bytes / sizeof(float));
}

HResult GlEffect::setFloat(EffectHandle parameter, float value) {
  return storeFloats(parameter, &value, 1);
}

// Keeps the bare pointer without taking ownership, so the texture must outlive every beginPass
// that applies it, or be replaced first. Null is accepted and binds no texture.
HResult GlEffect::setTexture(EffectHandle handle, Texture* texture) {
  Parameter* parameter = parameterOf(handle);
  if (parameter == nullptr) {
    return invalidCall;
  }
  parameter->texture = texture;
  parameter->set = true;
  return okResult;
}

// The flags are ignored. passCount is written only on success.
HResult GlEffect::begin(std::uint32_t& passCount, std::uint32_t) {
  if (current_ == nullptr || begun_) {
    return invalidCall;
  }
  passCount = static_cast<std::uint32_t>(current_->passes.size());
  begun_ = true;
  return okResult;
}

HResult GlEffect::beginPass(std::uint32_t pass) {
  if (!begun_ || inPass_ || pass >= current_->passes.size()) {
    return invalidCall;
  }
  const Pass& chosen = current_->passes[pass];
  const Parameter* on = chosen.switchParameter;
  // A switch parameter that was never set, or is 0 or negative, selects the plain program; 0.5
  // selects the switched one.
  const bool switched = on != nullptr && on->set && on->floatCount >= 1 && on->floats[0] > 0.0f;
  const Program& program = switched ? chosen.switched : chosen.plain;
  // The program must be current before applyValues, since the glUniform calls write to the program
  // in use.
  glUseProgram(program.program);
  applyStates(chosen.states);
  applyValues(program);
  inPass_ = true;
  return okResult;
}

void GlEffect::applyValues(const Program& program) const {
  GLint textureUnit = 0;
  for (const Uniform& uniform : program.uniforms) {
    const Parameter& value = *uniform.parameter;
    // A parameter never set is left out, so the uniform keeps the value the program has, which is
    // 0 or its GLSL initialiser.
    if (!value.set) {
      continue;
    }
    if (uniform.type == GL_SAMPLER_2D) {
      const auto* texture = dynamic_cast<const GlTexture*>(value.texture);
      // Units are handed out in the order of the uniform list, counting only samplers whose
      // parameter is set: two of them get units 0 and 1.
      glActiveTexture(GL_TEXTURE0 + static_cast<GLenum>(textureUnit));
      glBindTexture(GL_TEXTURE_2D, texture != nullptr ? texture->name() : 0);
      glUniform1i(uniform.location, textureUnit);
      ++textureUnit;
      continue;
    }
    const std::size_t needed = floatsOf(uniform.type);
    if (needed == 0 || value.floatCount < needed) {
      continue;
    }
    const float* data = value.floats.data();
    // Only the types that floatsOf knows get here, so default means a 4 x 4 matrix; a type added
    // there needs its own case here.
    switch (uniform.type) {
      case GL_FLOAT:
        glUniform1fv(uniform.location, 1, data);
        break;
      case GL_FLOAT_VEC2:
        glUniform2fv(uniform.location, 1, data);
        break;
      case GL_FLOAT_VEC3:
        glUniform3fv(uniform.location, 1, data);
        break;
      case GL_FLOAT_VEC4:
        glUniform4fv(uniform.location, 1, data);
        break;
      default:
        // Transposed so that GLSL's v * M multiplies by the rows as stored.
        glUniformMatrix4fv(uniform.location, 1, GL_TRUE, data);
        break;
    }
  }
  // Code that binds a texture without choosing a unit, as GlFont::makeObjects does, expects unit 0
  // to be active.
  glActiveTexture(GL_TEXTURE0);
}

// Only closes the bracket: the program and states stay in GL until the next pass or end.
HResult GlEffect::endPass() {
  if (!inPass_) {
    return invalidCall;
  }
  inPass_ = false;
  return okResult;
}

HResult GlEffect::end() {
  if (!begun_ || inPass_) {
    // A call out of order is refused but still clears both flags, so the next begin is not blocked
    // by it.
    inPass_ = false;
    begun_ = false;
    return invalidCall;
  }
  begun_ = false;
  glUseProgram(0);
  return okResult;
}

// A reset of the framebuffers leaves the programs alone; after a lost context the device has made
// them again (restore) by the time this is called.
HResult GlEffect::onLostDevice() {
  return okResult;
}

HResult GlEffect::onResetDevice() {
  return okResult;
}

// On success the effect owns the programs and a copy of the source for later restores; on failure
// effect is null and errors holds the messages.
EffectBuildResult buildEffect(const EffectSource& source, const std::string& fileName,
                              ShadingLanguage language, GlRestoreList& restoreList) {
  EffectBuildResult result;
  std::vector<GlEffect::Technique> techniques;
  if (buildTechniques(source, fileName, language, techniques, result.errors)) {
    result.effect =
        std::make_unique<GlEffect>(std::move(techniques), source, fileName, language, restoreList);
  }
  return result;
}

}  // namespace rollwisp::gl
