/*
 * Turns a vertex and a fragment source into one linked GL program. The constructor compiles both
 * stages with the same defines, links them and keeps only the program. A compile or link failure
 * reads the log first, then deletes the GL objects made so far and throws. A current GL context is
 * needed throughout, destruction included.
 */
#include "platform/render/gl/gl_shader.h"

#if defined(HEXGROVE_HAS_GL)

#include <algorithm>
#include <stdexcept>
#include <vector>

namespace platform {
namespace {

std::string InfoLog(GLuint object, bool isProgram) {
  GLint length = 0;
  if (isProgram) glGetProgramiv(object, GL_INFO_LOG_LENGTH, &length);
  else glGetShaderiv(object, GL_INFO_LOG_LENGTH, &length);
  // At least one zeroed byte, so a reported length of 0 still yields an empty string.
  std::vector<char> log(static_cast<size_t>(std::max(length, 1)), '\0');
  if (isProgram) glGetProgramInfoLog(object, length, nullptr, log.data());
  else glGetShaderInfoLog(object, length, nullptr, log.data());
  return std::string(log.data());
}

GLuint Compile(std::string_view name, GLenum stage, std::string_view defines, std::string_view source) {
  const std::string full = GlShader::VersionHeader() + std::string(defines) + std::string(source);
  const GLuint shader = glCreateShader(stage);
  const char* text = full.c_str();
  glShaderSource(shader, 1, &text, nullptr);
  glCompileShader(shader);
  GLint ok = GL_FALSE;
  glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
  if (!ok) {
    const std::string log = InfoLog(shader, false);
    glDeleteShader(shader);
    throw std::runtime_error(std::string(name) + (stage == GL_VERTEX_SHADER ? " vertex" : " fragment") +
                             " shader: " + log);
  }
  return shader;
}

}  // namespace

std::string GlShader::VersionHeader() {
  if (gl_api::IsDesktopGl()) return "#version 330 core\n";
  return "#version 300 es\nprecision highp float;\nprecision highp int;\n";
}

GlShader::GlShader(std::string_view name, std::string_view vertexSource,
                   std::string_view fragmentSource, std::string_view defines) {
  const GLuint vertex = Compile(name, GL_VERTEX_SHADER, defines, vertexSource);
  GLuint fragment = 0;
  // The destructor does not run for a constructor that throws, so the vertex shader has to be
  // freed here when the fragment stage fails.
  try {
    fragment = Compile(name, GL_FRAGMENT_SHADER, defines, fragmentSource);
  } catch (...) {
    glDeleteShader(vertex);
    throw;
  }
  program_ = glCreateProgram();
  glAttachShader(program_, vertex);
  glAttachShader(program_, fragment);
  glLinkProgram(program_);
  // While attached, the shaders are only flagged for deletion; GL frees them along with the
  // program.
  glDeleteShader(vertex);
  glDeleteShader(fragment);
  GLint ok = GL_FALSE;
  glGetProgramiv(program_, GL_LINK_STATUS, &ok);
  if (!ok) {
    const std::string log = InfoLog(program_, true);
    glDeleteProgram(program_);
    throw std::runtime_error(std::string(name) + " program: " + log);
  }
}

GlShader::~GlShader() {
  if (program_) glDeleteProgram(program_);
}

}  // namespace platform

#endif
