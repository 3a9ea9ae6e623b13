# cmake -DWAVES=a.wav;b.wav -DTEMPLATE=cue_waves.cpp.in -DOUTPUT=cue_waves.cpp -P embed_waves.cmake
# Turns each wave file into a C++ byte array, in the order given (the cue index).
set(CUE_ARRAYS "")
set(CUE_SPANS "")
set(index 0)
foreach(wave IN LISTS WAVES)
  file(READ ${wave} hex HEX)
  string(REGEX REPLACE "([0-9a-f][0-9a-f][0-9a-f][0-9a-f][0-9a-f][0-9a-f][0-9a-f][0-9a-f][0-9a-f][0-9a-f][0-9a-f][0-9a-f][0-9a-f][0-9a-f][0-9a-f][0-9a-f][0-9a-f][0-9a-f][0-9a-f][0-9a-f][0-9a-f][0-9a-f][0-9a-f][0-9a-f])"
         "\\1\n    " hex "${hex}")
  string(REGEX REPLACE "([0-9a-f][0-9a-f])" "0x\\1," bytes "${hex}")
  get_filename_component(name ${wave} NAME)
  string(APPEND CUE_ARRAYS "// ${name}\nconstexpr std::uint8_t CueBytes${index}[] = {\n    ${bytes}\n};\n\n")
  string(APPEND CUE_SPANS "    std::span<const std::uint8_t>(CueBytes${index}),\n")
  math(EXPR index "${index} + 1")
endforeach()
set(CUE_COUNT ${index})
configure_file(${TEMPLATE} ${OUTPUT} @ONLY)
