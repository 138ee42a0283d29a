#pragma once
// The OpenGL entry points. On the desktop, OpenGL 3.3 core: Mesa's libGL exports every core
// function, so the prototypes are linked directly instead of being loaded through a
// function-pointer table. In the browser, OpenGL ES 3.0 as Emscripten maps it onto WebGL 2; the
// desktop-only names that the device's desktop paths use are given their WebGL meaning here.

#ifdef __EMSCRIPTEN__
#include <GLES3/gl3.h>

#define GL_BGRA 0x80E1
#define GL_BACK_LEFT 0x0402
#define GL_LOWER_LEFT 0x8CA1
#define GL_ZERO_TO_ONE 0x935F
#define GL_TEXTURE_MAX_ANISOTROPY 0x84FE
#define GL_MAX_TEXTURE_MAX_ANISOTROPY 0x84FF

// WebGL 2 has glClipControl only through EXT_clip_control; the web backend gives it that way.
extern "C" void glClipControl(GLenum origin, GLenum depth);

inline void glClearDepth(double depth) {
  glClearDepthf(static_cast<GLfloat>(depth));
}
#else
#ifndef GL_GLEXT_PROTOTYPES
#define GL_GLEXT_PROTOTYPES 1
#endif
#include <GL/glcorearb.h>
#endif

#ifndef GL_COMPRESSED_RGBA_S3TC_DXT1_EXT
#define GL_COMPRESSED_RGBA_S3TC_DXT1_EXT 0x83F1
#define GL_COMPRESSED_RGBA_S3TC_DXT3_EXT 0x83F2
#define GL_COMPRESSED_RGBA_S3TC_DXT5_EXT 0x83F3
#endif
