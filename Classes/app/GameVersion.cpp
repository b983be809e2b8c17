// The game library's build identity.
namespace game {
extern const char* const kGameVersion;
const char* const kGameVersion = "1.0";
}  // namespace game
