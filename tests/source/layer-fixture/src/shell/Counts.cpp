const char* kBrace = "{ /*";  // not a body
int SaveCount() { return 1; }
int view::Depth(int n) { return n; }
namespace {
void Hidden() {}
}  // namespace
