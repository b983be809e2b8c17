// The game library's build identity.
namespace game {
const char* const kGameVersion = "1.0";
}  // namespace game
