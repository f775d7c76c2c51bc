// The program of a layer's link check (cmake/LaneDash.cmake, ld_library): it runs nothing; that
// it links at all, with every object of its library and only the libraries below, is the check.
int main() {
    return 0;
}
