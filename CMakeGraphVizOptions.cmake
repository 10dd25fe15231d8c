# What `cmake --graphviz` draws of the build (make grafo, and the layering
# check): the program's own targets and how they link, without the
# libraries from outside, the tests and the benchmarks.
set(GRAPHVIZ_EXTERNAL_LIBS FALSE)
set(GRAPHVIZ_GENERATE_PER_TARGET FALSE)
set(GRAPHVIZ_GENERATE_DEPENDERS FALSE)
set(GRAPHVIZ_IGNORE_TARGETS "^tarvex_warnings$" "^tarvex_utf8proc$" "^tarvex_docs$"
    "^tarvex_[a-z]+_resources_[0-9]+$")
