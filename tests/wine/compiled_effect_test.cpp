// The committed compiled effect (blinn_phong.fxo) as D3DX reads it, held against the HLSL effect
// it was made from: every parameter with its type and initial value, every technique and pass,
// and every state a pass or a sampler sets, seen through a state manager while each pass is
// applied. Also that the program finds every technique and parameter it sets. Runs from the
// repository's root.

#include <windows.h>

// The state manager's interface id has no import library; this file defines it.
#include <initguid.h>

#include <d3d9.h>
#include <d3dx9.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <fstream>
#include <iterator>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "formats/hlsl_effect.hpp"
#include "formats/hlsl_effect_states.hpp"
#include "gfx/device.hpp"
#include "scene/lighting_parameters.hpp"
#include "win32_d3d9/d3dx_effect.hpp"

namespace rollwisp {
namespace {

constexpr char sourcePath[] = "src/platform/win32_d3d9/blinn_phong.fx";
constexpr char compiledPath[] = "src/platform/win32_d3d9/blinn_phong.fxo";

// What applying a pass asked of the device.
class RecordingStateManager final : public ID3DXEffectStateManager {
 public:
  // Keyed by state, so a state set twice while a pass is applied keeps its last value.
  std::map<DWORD, DWORD> renderStates;
  // (sampler state, value) pairs set on any stage, and the textures given to any stage.
  std::set<std::pair<DWORD, DWORD>> samplerStates;
  // Addresses to compare, with no reference taken.
  std::set<IDirect3DBaseTexture9*> textures;
  // Borrowed like the textures, and null as long as the pass has set no shader of this kind.
  IDirect3DVertexShader9* vertexShader = nullptr;
  IDirect3DPixelShader9* pixelShader = nullptr;

  // Answers for IUnknown and the manager's own interface only. It counts no reference for the
  // pointer it hands out, since AddRef and Release keep no count.
  HRESULT STDMETHODCALLTYPE QueryInterface(REFIID riid, void** out) override {
    if (IsEqualGUID(riid, IID_IUnknown) || IsEqualGUID(riid, IID_ID3DXEffectStateManager)) {
      *out = this;
      return S_OK;
    }
    *out = nullptr;
    return E_NOINTERFACE;
  }
  // Lives on the test's stack, longer than the effect that holds it.
  ULONG STDMETHODCALLTYPE AddRef() override { return 2; }
  // Not 0, which would tell the caller that the object is gone.
  ULONG STDMETHODCALLTYPE Release() override { return 1; }
  // The effect calls its state manager in place of the device, so what is dropped here reaches
  // nothing. Calls that the tests do not look at still answer S_OK, so that applying the pass goes
  // on.
  HRESULT STDMETHODCALLTYPE SetTransform(D3DTRANSFORMSTATETYPE, const D3DMATRIX*) override {
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE SetMaterial(const D3DMATERIAL9*) override { return S_OK; }
  HRESULT STDMETHODCALLTYPE SetLight(DWORD, const D3DLIGHT9*) override { return S_OK; }
  HRESULT STDMETHODCALLTYPE LightEnable(DWORD, WINBOOL) override { return S_OK; }
  HRESULT STDMETHODCALLTYPE SetRenderState(D3DRENDERSTATETYPE state, DWORD value) override {
    renderStates[state] = value;
    return S_OK;
  }
  // The stage is dropped: the tests ask whether a texture arrived at all, not where.
  HRESULT STDMETHODCALLTYPE SetTexture(DWORD, IDirect3DBaseTexture9* texture) override {
    textures.insert(texture);
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE SetTextureStageState(DWORD, D3DTEXTURESTAGESTATETYPE, DWORD) override {
    return S_OK;
  }
  // The sampler index is dropped too, so equal settings of two samplers become one pair.
  HRESULT STDMETHODCALLTYPE SetSamplerState(DWORD, D3DSAMPLERSTATETYPE type, DWORD value) override {
    samplerStates.insert({type, value});
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE SetNPatchMode(FLOAT) override { return S_OK; }
  HRESULT STDMETHODCALLTYPE SetFVF(DWORD) override { return S_OK; }
  HRESULT STDMETHODCALLTYPE SetVertexShader(IDirect3DVertexShader9* shader) override {
    vertexShader = shader;
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE SetVertexShaderConstantF(UINT, const FLOAT*, UINT) override {
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE SetVertexShaderConstantI(UINT, const INT*, UINT) override {
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE SetVertexShaderConstantB(UINT, const WINBOOL*, UINT) override {
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE SetPixelShader(IDirect3DPixelShader9* shader) override {
    pixelShader = shader;
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE SetPixelShaderConstantF(UINT, const FLOAT*, UINT) override {
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE SetPixelShaderConstantI(UINT, const INT*, UINT) override {
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE SetPixelShaderConstantB(UINT, const WINBOOL*, UINT) override {
    return S_OK;
  }
};

// There is no default case, so a compiler can warn when a scalar kind is added and not handled;
// floating leaves the switch for the return below.
D3DXPARAMETER_TYPE scalarType(HlslScalar scalar) {
  switch (scalar) {
    case HlslScalar::boolean:
      return D3DXPT_BOOL;
    case HlslScalar::integer:
      return D3DXPT_INT;
    case HlslScalar::floating:
      break;
  }
  return D3DXPT_FLOAT;
}

// Every matrix is held to the row class, so one that D3DX reports as D3DXPC_MATRIX_COLUMNS fails.
D3DXPARAMETER_CLASS numericClass(HlslShape shape) {
  switch (shape) {
    case HlslShape::scalar:
      return D3DXPC_SCALAR;
    case HlslShape::vector:
      return D3DXPC_VECTOR;
    case HlslShape::matrix:
      break;
  }
  return D3DXPC_MATRIX_ROWS;
}

// Serves whole parameters and the members of a structure alike; name only labels a failure. For a
// float4x4, D3DX should report 4 rows, 4 columns and 64 bytes.
void expectNumeric(const D3DXPARAMETER_DESC& desc, const HlslNumeric& type,
                   const std::string& name) {
  EXPECT_EQ(desc.Class, numericClass(type.shape)) << name;
  EXPECT_EQ(desc.Type, scalarType(type.scalar)) << name;
  EXPECT_EQ(desc.Rows, type.rows) << name;
  EXPECT_EQ(desc.Columns, type.columns) << name;
  EXPECT_EQ(desc.Bytes, hlslNumericBytes(type)) << name;
}

// The version token that a shader of the profile begins with: vs_3_0 is 0xFFFE0300.
DWORD versionToken(const std::string& profile) {
  // Needs a profile of the form ps_2_0, with one digit at index 3 and one at index 5. For ps_2_0
  // the kind is 0xFFFF0000, the 2 shifted by 8 bits adds 0x200 and the 0 adds nothing, which gives
  // 0xFFFF0200.
  const DWORD kind = profile.starts_with("vs_") ? 0xFFFE0000 : 0xFFFF0000;
  return kind | static_cast<DWORD>(profile[3] - '0') << 8 | static_cast<DWORD>(profile[5] - '0');
}

// Works for vertex and pixel shaders, since both interfaces have the same GetFunction. A null
// shader, a failed call or a function shorter than one token gives 0, which can match no version
// token because those have their high bits set.
template <typename Shader>
DWORD firstToken(Shader* shader) {
  UINT size = 0;
  // With a null buffer GetFunction only reports the size in bytes; the call further down fetches
  // the code itself.
  if (shader == nullptr || FAILED(shader->GetFunction(nullptr, &size)) || size < 4) {
    return 0;
  }
  std::vector<std::uint8_t> function(size);
  shader->GetFunction(function.data(), &size);
  DWORD token = 0;
  // Copied out because the buffer holds bytes, not DWORDs.
  std::memcpy(&token, function.data(), sizeof token);
  return token;
}

LRESULT CALLBACK plainProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  return DefWindowProcA(window, message, wParam, lParam);
}

// Holds the effect twice: source is what readHlslEffect makes of the HLSL text, effect is what
// D3DX loads from the compiled file. The tests walk through source and look up each entry in
// effect by name or index. The Direct3D pointers and the textures each stand for one reference,
// which TearDown gives back.
class CompiledEffectTest : public testing::Test {
 protected:
  void SetUp() override {
    // Binary mode, so the parser gets the line ends as they are stored.
    std::ifstream file(sourcePath, std::ios::binary);
    const std::string text{std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
    const HlslEffectResult read = readHlslEffect(text, sourcePath);
    ASSERT_TRUE(read.effect.has_value()) << read.error;
    source = *read.effect;

    WNDCLASSEXA record{};
    record.cbSize = sizeof record;
    record.lpfnWndProc = plainProcedure;
    record.hInstance = GetModuleHandleA(nullptr);
    record.lpszClassName = "RollwispCompiledEffectTest";
    // Registered anew for each test, which works because TearDown unregisters the name;
    // registering a name that is still taken would fail.
    ASSERT_NE(RegisterClassExA(&record), 0);
    // The window is created without WS_VISIBLE and is not shown; it is there because the device
    // needs one.
    window = CreateWindowExA(0, record.lpszClassName, "Compiled effect test", WS_OVERLAPPEDWINDOW,
                             0, 0, 64, 64, nullptr, nullptr, record.hInstance, nullptr);
    ASSERT_NE(window, nullptr);
    direct3d = Direct3DCreate9(D3D_SDK_VERSION);
    ASSERT_NE(direct3d, nullptr);
    D3DPRESENT_PARAMETERS parameters{};
    parameters.BackBufferWidth = 64;
    parameters.BackBufferHeight = 64;
    parameters.BackBufferFormat = D3DFMT_X8R8G8B8;
    parameters.SwapEffect = D3DSWAPEFFECT_DISCARD;
    parameters.hDeviceWindow = window;
    parameters.Windowed = TRUE;
    // Vertex processing in software, so that vertex shaders do not depend on what the adapter
    // offers for them.
    ASSERT_EQ(direct3d->CreateDevice(D3DADAPTER_DEFAULT, D3DDEVTYPE_HAL, window,
                                     D3DCREATE_SOFTWARE_VERTEXPROCESSING, &parameters, &device),
              D3D_OK);
    ID3DXBuffer* messages = nullptr;
    // The program's flags.
    const HRESULT created = D3DXCreateEffectFromFileA(device, compiledPath, nullptr, nullptr,
                                                      effectNotCloneable | shaderNoPreshader,
                                                      nullptr, &effect, &messages);
    std::string compilerText;
    // D3DX may leave the buffer null when it has nothing to say. The text is copied before the
    // buffer is released, and the result is checked only afterwards, so that a failure can print
    // it.
    if (messages != nullptr) {
      compilerText = static_cast<const char*>(messages->GetBufferPointer());
      messages->Release();
    }
    ASSERT_EQ(created, D3D_OK) << compilerText;
  }

  // Runs even when a check in SetUp failed half way, so each pointer may still be null. What was
  // made last goes first: textures and effect before the device, the device before Direct3D, and
  // the window after them all.
  void TearDown() override {
    for (IDirect3DTexture9* texture : textures) {
      texture->Release();
    }
    if (effect != nullptr) {
      effect->Release();
    }
    if (device != nullptr) {
      device->Release();
    }
    if (direct3d != nullptr) {
      direct3d->Release();
    }
    if (window != nullptr) {
      DestroyWindow(window);
    }
    UnregisterClassA("RollwispCompiledEffectTest", GetModuleHandleA(nullptr));
  }

  // Applies pass p of technique t with the recorder as state manager.
  void applyPass(std::size_t t, std::size_t p, RecordingStateManager& recorder) {
    ASSERT_EQ(effect->SetStateManager(&recorder), D3D_OK);
    // Techniques are looked up by the name they have in the source, passes by their index.
    ASSERT_EQ(effect->SetTechnique(effect->GetTechniqueByName(source.techniques[t].name.c_str())),
              D3D_OK);
    UINT passes = 0;
    // With this flag Begin does not save the device's state, and so End restores none.
    ASSERT_EQ(effect->Begin(&passes, D3DXFX_DONOTSAVESTATE), D3D_OK);
    // BeginPass applies the pass, which is when the recorder gets its calls; nothing is drawn.
    ASSERT_EQ(effect->BeginPass(static_cast<UINT>(p)), D3D_OK);
    effect->EndPass();
    effect->End();
    // The recorder is a local variable of the calling test and ends before TearDown releases the
    // effect, so the effect must let go of it here.
    effect->SetStateManager(nullptr);
  }

  // Gives every scalar parameter that a state takes a value of its own, and every texture
  // parameter a texture of its own; returns the values by parameter name.
  std::map<std::string, DWORD> setReferencedParameters() {
    std::map<std::string, DWORD> values;
    // The values count up from 3 and never repeat: the first scalar gets 3, the next 4. A state
    // that takes the wrong parameter therefore shows a wrong number.
    DWORD next = 3;
    for (const HlslParameter& parameter : source.parameters) {
      const D3DXHANDLE handle = effect->GetParameterByName(nullptr, parameter.name.c_str());
      if (parameter.kind == HlslParameterKind::numeric &&
          parameter.numeric.shape == HlslShape::scalar) {
        const DWORD value = next++;
        // SetValue is given raw bytes, so the DWORD's bits go in without a conversion to the
        // scalar's type.
        EXPECT_EQ(effect->SetValue(handle, &value, sizeof value), D3D_OK) << parameter.name;
        values[parameter.name] = value;
      } else if (parameter.kind == HlslParameterKind::texture ||
                 parameter.kind == HlslParameterKind::texture2D) {
        IDirect3DTexture9* texture = nullptr;
        EXPECT_EQ(
            device->CreateTexture(2, 2, 1, 0, D3DFMT_X8R8G8B8, D3DPOOL_MANAGED, &texture, nullptr),
            D3D_OK);
        // Keeps the reference from CreateTexture for TearDown to release, and the address for
        // comparing with what a recorder saw.
        textures.push_back(texture);
        EXPECT_EQ(effect->SetTexture(handle, texture), D3D_OK) << parameter.name;
      }
    }
    return values;
  }

  HlslEffect source;
  HWND window = nullptr;
  IDirect3D9* direct3d = nullptr;
  IDirect3DDevice9* device = nullptr;
  ID3DXEffect* effect = nullptr;
  std::vector<IDirect3DTexture9*> textures;
};

TEST_F(CompiledEffectTest, HoldsEveryParameterWithItsTypeAndInitialValue) {
  D3DXEFFECT_DESC description{};
  ASSERT_EQ(effect->GetDesc(&description), D3D_OK);
  // The loop below goes through the source's parameters only, so this count is what catches an
  // extra one in the compiled effect.
  EXPECT_EQ(description.Parameters, source.parameters.size());
  for (const HlslParameter& parameter : source.parameters) {
    const D3DXHANDLE handle = effect->GetParameterByName(nullptr, parameter.name.c_str());
    // Fatal, because the calls that follow need a handle; D3DX gives null for a name it does not
    // know.
    ASSERT_NE(handle, nullptr) << parameter.name;
    D3DXPARAMETER_DESC desc{};
    ASSERT_EQ(effect->GetParameterDesc(handle, &desc), D3D_OK);
    EXPECT_STREQ(desc.Name, parameter.name.c_str());
    // Stays 0 for textures and samplers, which have no numeric value; the comparison at the end of
    // the loop is then skipped.
    std::uint32_t bytes = 0;
    switch (parameter.kind) {
      case HlslParameterKind::numeric:
        expectNumeric(desc, parameter.numeric, parameter.name);
        bytes = hlslNumericBytes(parameter.numeric);
        break;
      case HlslParameterKind::structure:
        EXPECT_EQ(desc.Class, D3DXPC_STRUCT) << parameter.name;
        EXPECT_EQ(desc.StructMembers, parameter.fields.size()) << parameter.name;
        for (const HlslField& field : parameter.fields) {
          // D3DX finds a structure's member by its dotted name, such as light.dir.
          const std::string dotted = parameter.name + "." + field.name;
          const D3DXHANDLE member = effect->GetParameterByName(nullptr, dotted.c_str());
          ASSERT_NE(member, nullptr) << dotted;
          D3DXPARAMETER_DESC memberDesc{};
          ASSERT_EQ(effect->GetParameterDesc(member, &memberDesc), D3D_OK);
          expectNumeric(memberDesc, field.type, dotted);
          // The structure's size is expected to be the plain sum of its members with no padding: a
          // float3 and a float make 12 + 4 = 16 bytes.
          bytes += hlslNumericBytes(field.type);
        }
        EXPECT_EQ(desc.Bytes, bytes) << parameter.name;
        break;
      case HlslParameterKind::texture:
      case HlslParameterKind::texture2D:
        EXPECT_EQ(desc.Class, D3DXPC_OBJECT) << parameter.name;
        EXPECT_EQ(desc.Type,
                  parameter.kind == HlslParameterKind::texture ? D3DXPT_TEXTURE : D3DXPT_TEXTURE2D);
        break;
      case HlslParameterKind::sampler:
      case HlslParameterKind::sampler2D:
        EXPECT_EQ(desc.Class, D3DXPC_OBJECT) << parameter.name;
        EXPECT_EQ(desc.Type,
                  parameter.kind == HlslParameterKind::sampler ? D3DXPT_SAMPLER : D3DXPT_SAMPLER2D);
        break;
    }
    if (bytes > 0) {
      std::vector<std::uint32_t> expected = parameter.initialValue;
      // Words without an initial value are expected to be zero: a float4 that is given none
      // compares as four zero words.
      expected.resize(bytes / 4, 0);
      // Filled with a pattern first, so a word that GetValue leaves alone does not pass for a
      // zero. Comparing words rather than floats makes the match exact to the bit.
      std::vector<std::uint32_t> value(bytes / 4, 0xDEADBEEF);
      ASSERT_EQ(effect->GetValue(handle, value.data(), bytes), D3D_OK) << parameter.name;
      EXPECT_EQ(value, expected) << parameter.name;
    }
  }
}

TEST_F(CompiledEffectTest, HoldsEveryTechniqueAndPass) {
  D3DXEFFECT_DESC description{};
  ASSERT_EQ(effect->GetDesc(&description), D3D_OK);
  EXPECT_EQ(description.Techniques, source.techniques.size());
  for (const HlslTechnique& technique : source.techniques) {
    const D3DXHANDLE handle = effect->GetTechniqueByName(technique.name.c_str());
    ASSERT_NE(handle, nullptr) << technique.name;
    D3DXTECHNIQUE_DESC desc{};
    ASSERT_EQ(effect->GetTechniqueDesc(handle, &desc), D3D_OK);
    // Fatal, since the loop below uses the source's pass numbers to index the compiled technique.
    ASSERT_EQ(desc.Passes, technique.passes.size()) << technique.name;
    for (std::size_t p = 0; p < technique.passes.size(); ++p) {
      D3DXPASS_DESC passDesc{};
      ASSERT_EQ(effect->GetPassDesc(effect->GetPass(handle, static_cast<UINT>(p)), &passDesc),
                D3D_OK);
      // Passes are fetched by index, so comparing names checks their order as well.
      EXPECT_STREQ(passDesc.Name, technique.passes[p].name.c_str()) << technique.name;
    }
  }
}

TEST_F(CompiledEffectTest, EveryPassSetsEachOfItsStates) {
  // Has to come before any pass is applied, since a state that refers to a parameter takes the
  // value the parameter has at that moment.
  const std::map<std::string, DWORD> referenced = setReferencedParameters();
  for (std::size_t t = 0; t < source.techniques.size(); ++t) {
    for (std::size_t p = 0; p < source.techniques[t].passes.size(); ++p) {
      // A new recorder for each pass, so that a state set by an earlier pass cannot stand in for
      // one this pass leaves out.
      RecordingStateManager recorder;
      applyPass(t, p, recorder);
      for (const HlslState& state : source.techniques[t].passes[p].states) {
        const std::string where =
            source.techniques[t].name + " pass " + std::to_string(p) + " " + state.name;
        const HlslStateInfo& info = *findHlslState(state.name);
        switch (info.target) {
          case HlslStateTarget::renderState: {
            const auto found = recorder.renderStates.find(info.deviceState);
            // Fatal, because the value is read through found just below.
            ASSERT_NE(found, recorder.renderStates.end()) << where;
            // A state bound to a parameter that was given 4 must arrive as 4; other states must
            // arrive as the constant in the source. A parameter without a value makes at() throw,
            // which fails the test instead of comparing with a made-up 0.
            const DWORD expected = state.value == HlslStateValue::parameter
                                       ? referenced.at(state.parameter)
                                       : state.constant;
            EXPECT_EQ(found->second, expected) << where;
            break;
          }
          case HlslStateTarget::vertexShader:
            // Compares the shader's kind and version only, not its code. A pass that set no shader
            // gives 0 and fails.
            EXPECT_EQ(firstToken(recorder.vertexShader), versionToken(state.profile)) << where;
            break;
          case HlslStateTarget::pixelShader:
            EXPECT_EQ(firstToken(recorder.pixelShader), versionToken(state.profile)) << where;
            break;
          case HlslStateTarget::samplerState:
          case HlslStateTarget::texture:
            // These two kinds belong in a sampler's own list of states, which the next test goes
            // through.
            ADD_FAILURE() << where << " is no pass state";
            break;
        }
      }
    }
  }
}

TEST_F(CompiledEffectTest, EverySamplerStateReachesTheShadersThatSampleIt) {
  const std::map<std::string, DWORD> referenced = setReferencedParameters();
  // Gathers what all passes set, because a sampler's states are sent only with a pass whose
  // shaders use that sampler. Looking at one pass alone would miss the others.
  RecordingStateManager all;
  for (std::size_t t = 0; t < source.techniques.size(); ++t) {
    for (std::size_t p = 0; p < source.techniques[t].passes.size(); ++p) {
      RecordingStateManager recorder;
      applyPass(t, p, recorder);
      // Only sampler states and textures are merged; the other fields of this recorder stay empty.
      all.samplerStates.insert(recorder.samplerStates.begin(), recorder.samplerStates.end());
      all.textures.insert(recorder.textures.begin(), recorder.textures.end());
    }
  }
  std::size_t textureStates = 0;
  for (const HlslParameter& parameter : source.parameters) {
    for (const HlslState& state : parameter.samplerStates) {
      const HlslStateInfo& info = *findHlslState(state.name);
      const std::string where = parameter.name + " " + state.name;
      if (info.target == HlslStateTarget::texture) {
        // A texture state names a parameter and has no number to compare, so it is only counted
        // here and the textures themselves are checked after the loop.
        ++textureStates;
        continue;
      }
      const DWORD expected = state.value == HlslStateValue::parameter
                                 ? referenced.at(state.parameter)
                                 : state.constant;
      // Finds the state and its value together, on whichever sampler and in whichever pass they
      // were set.
      EXPECT_TRUE(all.samplerStates.contains({info.deviceState, expected}))
          << where << " = " << expected;
    }
  }
  // Each texture a sampler takes reached a stage.
  EXPECT_GT(textureStates, 0u);
  // Covers every texture that setReferencedParameters made, one for each texture parameter, so a
  // parameter that no applied pass hands to a stage fails here.
  for (IDirect3DTexture9* texture : textures) {
    EXPECT_TRUE(all.textures.contains(texture));
  }
}

TEST_F(CompiledEffectTest, TheProgramFindsEveryTechniqueAndParameterItSets) {
  // A second reference, for the wrapper; the fixture's own is still given back in TearDown.
  effect->AddRef();
  win32_d3d9::D3dxEffect wrapped(effect);
  const LightingParameters found = findLightingParameters(wrapped);
  const std::pair<const char*, EffectHandle> handles[] = {
      {"directional technique", found.directionalTechnique},
      {"spot technique", found.spotTechnique},
      {"lag graph technique", found.lagGraphTechnique},
      {"worldMatrix", found.worldMatrix},
      {"worldInverseTransposeMatrix", found.worldInverseTransposeMatrix},
      {"worldViewProjectionMatrix", found.worldViewProjectionMatrix},
      {"cameraPos", found.cameraPos},
      {"globalAmbient", found.globalAmbient},
      {"light.dir", found.lightDir},
      {"light.pos", found.lightPos},
      {"light.ambient", found.lightAmbient},
      {"light.diffuse", found.lightDiffuse},
      {"light.specular", found.lightSpecular},
      {"light.spotInnerCone", found.lightSpotInnerCone},
      {"light.spotOuterCone", found.lightSpotOuterCone},
      {"light.radius", found.lightRadius},
      {"material.ambient", found.materialAmbient},
      {"material.diffuse", found.materialDiffuse},
      {"material.emissive", found.materialEmissive},
      {"material.specular", found.materialSpecular},
      {"material.shininess", found.materialShininess},
      {"colorMapTexture", found.colorMapTexture},
  };
  // The text beside each handle only labels a failure; the names really looked up are those in
  // findLightingParameters.
  for (const auto& [name, handle] : handles) {
    EXPECT_NE(handle, nullptr) << name;
  }
  // The device's filtering, which the program sets after every reset.
  for (const char* name : {"maxAnisotropy", "minFilter"}) {
    // These two are not among the handles above, so they are looked up here by name, through the
    // wrapper as well.
    EXPECT_NE(wrapped.getParameterByName(nullptr, name), nullptr) << name;
  }
}

}  // namespace
}  // namespace rollwisp
