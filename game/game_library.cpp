// Placeholder so the game library has a translation unit before its first class lands.
namespace game {}
