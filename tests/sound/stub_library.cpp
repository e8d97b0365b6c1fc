// Stands in for a sound library that is installed but unusable: it loads, and has none of the library's functions.
extern "C" int TlStubLibrary() {
    return 0;
}
