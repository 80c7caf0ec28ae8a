#pragma once

#include "platform/render/gl/gl_api.h"

#include <string>
#include <string_view>

namespace platform {

// One linked GL program. The sources are written without a #version line; the header for the
// current context (GLSL 3.30 core, or GLSL ES 3.00 with high precision) is put in front.
class GlShader {
 public:
  // `defines` (lines such as "#define WATER 1\n") go right after the version line of both
  // stages. Throws std::runtime_error with the compiler's log on a compile or link error.
  GlShader(std::string_view name, std::string_view vertexSource, std::string_view fragmentSource,
           std::string_view defines = {});
  ~GlShader();
  GlShader(const GlShader&) = delete;
  GlShader& operator=(const GlShader&) = delete;

  void Use() const { glUseProgram(program_); }
  GLint Uniform(const char* name) const { return glGetUniformLocation(program_, name); }
  GLuint Program() const { return program_; }

  // The header put in front of every source for the current context.
  static std::string VersionHeader();

 private:
  GLuint program_ = 0;
};

}  // namespace platform
