# Sources are compiled a few at a time. Every source reads most of the standard library and many of
# the project's headers, which is most of its compile: a batch, a generated source that includes a
# few sources of one folder, reads them once for all of its sources, and a build from nothing costs
# a little over half as much. The batch names its sources by their place under the include root, so
# that it reads the same in every clone and build tree, and the compiler cache gives a fresh clone's
# batches from another's.
#
# A source that a branch changed or added since it left main compiles alone: an edit recompiles
# that source only, and it is built alone at least once before it lands. The batches keep the cut of
# main's sources with the changed ones left out, so that the others are still main's batches, which
# the compiler cache gives. A clone of main, as CI's, compiles batches only.
#
# What a source keeps to itself (an unnamed namespace, `static`) and its file-scope `using
# namespace` are seen by the sources after it in its batch: scripts/check-batch-names fails where
# that lets a name bind otherwise than with the source alone (two functions of one name that the
# batch silently overloads, a directive's name joining one that a later source binds alone).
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

# The sources under the project's root that the branch added (KIVO_ADDED_SOURCES) or changed
# (KIVO_CHANGED_SOURCES) since it left main, by their place under the root; none without git or
# main. A commit, a checkout or a rebase writes git's index, which configures the tree again.
function(kivo_find_changed_sources)
  set(added)
  set(changed)
  find_package(Git QUIET)
  if(GIT_FOUND AND KIVO_BATCH_SIZE GREATER 1)
    set(git ${GIT_EXECUTABLE} -C ${PROJECT_SOURCE_DIR})
    execute_process(COMMAND ${git} merge-base HEAD main OUTPUT_VARIABLE base
                    RESULT_VARIABLE failed OUTPUT_STRIP_TRAILING_WHITESPACE ERROR_QUIET)
    if(NOT failed)
      execute_process(COMMAND ${git} diff --no-renames --name-status ${base} -- "*.cpp"
                      OUTPUT_VARIABLE status OUTPUT_STRIP_TRAILING_WHITESPACE)
      string(REPLACE "\n" ";" status "${status}")
      foreach(line IN LISTS status)
        if(line MATCHES "^A\t(.*)$")
          list(APPEND added ${CMAKE_MATCH_1})
        elseif(line MATCHES "^M\t(.*)$")
          list(APPEND changed ${CMAKE_MATCH_1})
        endif()
      endforeach()
      execute_process(COMMAND ${git} ls-files --others --exclude-standard -- "*.cpp"
                      OUTPUT_VARIABLE untracked OUTPUT_STRIP_TRAILING_WHITESPACE)
      string(REPLACE "\n" ";" untracked "${untracked}")
      list(APPEND added ${untracked})
      execute_process(COMMAND ${git} rev-parse --path-format=absolute --git-path index
                      OUTPUT_VARIABLE index OUTPUT_STRIP_TRAILING_WHITESPACE)
      set_property(DIRECTORY ${PROJECT_SOURCE_DIR} APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${index})
    endif()
  endif()
  set(KIVO_ADDED_SOURCES ${added} PARENT_SCOPE)
  set(KIVO_CHANGED_SOURCES ${changed} PARENT_SCOPE)
endfunction()
kivo_find_changed_sources()

# kivo_batches(OUT_VAR target source...): what `target` compiles for the sources, each source of
# the project's tree in a batch with others of its folder, or alone when the branch changed it;
# OUT_VAR_in_batches names the sources compiled in batches. The batches that a build from nothing
# compiles are listed in batches/TARGET/batches.txt, a batch and a source a line, for
# scripts/check-batch-names.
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
  set(listing "")
  set(in_batches)
  foreach(key IN LISTS folders)
    set(index 0)
    set(count 0)
    foreach(relative IN LISTS sources_of_${key})
      string(APPEND listing "${key}_${index} ${relative}\n")
      math(EXPR count "${count} + 1")
      if(count EQUAL KIVO_BATCH_SIZE)
        set(count 0)
        math(EXPR index "${index} + 1")
      endif()
    endforeach()

    # The cut of the folder as main has it, so that an added source moves no other.
    set(cut ${sources_of_${key}})
    foreach(relative IN LISTS sources_of_${key})
      if(relative IN_LIST KIVO_ADDED_SOURCES)
        list(REMOVE_ITEM cut ${relative})
        list(APPEND compiled ${PROJECT_SOURCE_DIR}/${relative})
      endif()
    endforeach()
    set(content "")
    set(count 0)
    set(index 0)
    list(LENGTH cut total)
    foreach(relative IN LISTS cut)
      if(relative IN_LIST KIVO_CHANGED_SOURCES)
        list(APPEND compiled ${PROJECT_SOURCE_DIR}/${relative})
      else()
        string(APPEND content "#include \"${relative}\"\n")
        list(APPEND in_batches ${PROJECT_SOURCE_DIR}/${relative})
      endif()
      math(EXPR count "${count} + 1")
      math(EXPR total "${total} - 1")
      if(count EQUAL KIVO_BATCH_SIZE OR total EQUAL 0)
        if(content)
          set(batch ${batch_dir}/${key}_${index}.cpp)
          kivo_write_if_changed(${batch} "${content}")
          list(APPEND compiled ${batch})
        endif()
        set(content "")
        set(count 0)
        math(EXPR index "${index} + 1")
      endif()
    endforeach()
  endforeach()
  kivo_write_if_changed(${batch_dir}/batches.txt "${listing}")
  # An edit of a batch's source configures again, which compiles that source alone.
  set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${in_batches})
  set(${out_var} ${compiled} PARENT_SCOPE)
  set(${out_var}_in_batches ${in_batches} PARENT_SCOPE)
endfunction()
