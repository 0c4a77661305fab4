# Sources are compiled a few at a time. Every source reads most of the standard library and many of
# the project's headers, which is most of its compile: a batch, a generated source that includes a
# few sources of one folder, reads them once for all of its sources, and a build from nothing costs
# a little over half as much. The batch names its sources by their place under the include root, so
# that it reads the same in every clone and build tree, and the compiler cache gives a fresh clone's
# batches from another's. A folder's batches change only when its own list of sources does. What a
# source keeps to itself (an unnamed namespace, `static`) is seen by the sources after it in its
# batch: such names differ from those of the other sources of the folder, and a source's `using
# namespace` reaches theirs, so that a name they share must be qualified.
set(KIVO_BATCH_SIZE 8 CACHE STRING "The sources compiled in one batch (1: each source alone)")

# Writes `content` to `file` unless it holds it already, so that a new configure leaves unchanged
# batches (and what was compiled from them) as they were.
function(kivo_write_if_changed file content)
  if(EXISTS ${file})
    file(READ ${file} before)
    if(before STREQUAL content)
      return()
    endif()
  endif()
  file(WRITE ${file} "${content}")
endfunction()

# kivo_batches(OUT_VAR target source...): what `target` compiles for the sources, each source of
# the project's tree in a batch with others of its folder.
function(kivo_batches out_var target)
  set(compiled)
  set(folders)
  foreach(source IN LISTS ARGN)
    cmake_path(IS_PREFIX PROJECT_SOURCE_DIR "${source}" NORMALIZE inside)
    if(KIVO_BATCH_SIZE LESS 2 OR NOT inside OR NOT source MATCHES "\\.cpp$")
      list(APPEND compiled ${source})
      continue()
    endif()
    file(RELATIVE_PATH relative ${PROJECT_SOURCE_DIR} ${source})
    cmake_path(GET relative PARENT_PATH folder)
    string(MAKE_C_IDENTIFIER "${folder}" key)
    list(APPEND folders ${key})
    list(APPEND sources_of_${key} ${relative})
  endforeach()
  list(REMOVE_DUPLICATES folders)
  set(batch_dir ${CMAKE_CURRENT_BINARY_DIR}/batches/${target})
  foreach(key IN LISTS folders)
    set(content "")
    set(count 0)
    set(index 0)
    list(LENGTH sources_of_${key} total)
    foreach(relative IN LISTS sources_of_${key})
      string(APPEND content "#include \"${relative}\"\n")
      math(EXPR count "${count} + 1")
      math(EXPR total "${total} - 1")
      if(count EQUAL KIVO_BATCH_SIZE OR total EQUAL 0)
        set(batch ${batch_dir}/${key}_${index}.cpp)
        kivo_write_if_changed(${batch} "${content}")
        list(APPEND compiled ${batch})
        set(content "")
        set(count 0)
        math(EXPR index "${index} + 1")
      endif()
    endforeach()
  endforeach()
  set(${out_var} ${compiled} PARENT_SCOPE)
endfunction()
