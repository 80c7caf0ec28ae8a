/*
 * Builds a scene with a plain camera, a full-size canvas and one label, and breaks the message
 * into lines by character count before the label gets it.
 */
#include "app/desktop/error_scene.h"

#include "platform/render/components/camera.h"
#include "platform/scene/scene.h"
#include "platform/scene/scene_object.h"
#include "platform/ui/components/canvas.h"
#include "platform/ui/components/label.h"
#include "platform/ui/components/rect_transform.h"

namespace app {

// Fills lines greedily, word by word. `width` must be at least 1, as each turn has to take a
// character to make progress. With width 5, "ab cdefghi" becomes "ab", "cdefg" and "hi".
std::string ErrorScene::Wrap(std::string_view message, size_t width) {
  std::string wrapped;
  size_t lineLength = 0;
  size_t start = 0;
  while (start < message.size()) {
    size_t end = message.find(' ', start);
    if (end == std::string_view::npos) end = message.size();
    std::string_view word = message.substr(start, end - start);
    start = end + 1;
    // A run of spaces yields empty words, which skip this loop, so the run shrinks to a single
    // break.
    while (!word.empty()) {
      if (lineLength > 0 && lineLength + 1 + word.size() > width) {
        wrapped += '\n';
        lineLength = 0;
      } else if (lineLength > 0) {
        wrapped += ' ';
        ++lineLength;
      }
      const std::string_view piece = word.substr(0, width - lineLength);
      wrapped.append(piece);
      lineLength += piece.size();
      word.remove_prefix(piece.size());
    }
  }
  return wrapped;
}

void ErrorScene::Build(platform::Scene& scene, std::string_view message) {
  auto& camera = scene.CreateObject("Camera").AddComponent<platform::Camera>();
  camera.clearFlags = platform::Camera::ClearMode::SolidColor;
  camera.backgroundColor = {0.08f, 0.08f, 0.1f, 1.0f};

  platform::SceneObject& canvasObject = scene.CreateObject("Canvas");
  canvasObject.AddComponent<platform::Canvas>();
  auto& full = canvasObject.AddComponent<platform::RectTransform>();
  full.anchorMin = {0.0f, 0.0f};
  full.anchorMax = {1.0f, 1.0f};
  full.sizeDelta = {0.0f, 0.0f};

  platform::SceneObject& textObject = scene.CreateObject("Error", &canvasObject.GetTransform());
  auto& box = textObject.AddComponent<platform::RectTransform>();
  // Anchors are fractions of the canvas, so this leaves a 5% margin at the sides and 10% above and
  // below.
  box.anchorMin = {0.05f, 0.1f};
  box.anchorMax = {0.95f, 0.9f};
  box.sizeDelta = {0.0f, 0.0f};
  auto& label = textObject.AddComponent<platform::Label>();
  label.text = "The game data has an error:\n\n" + Wrap(message, kLineLength);
  label.fontSize = 40.0f;
  label.alignment = platform::Label::Alignment::Left;
}

}  // namespace app
