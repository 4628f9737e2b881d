#!/usr/bin/python3 -B
"""linker_script.py LINKER [ORDER [--spread]]: prints the linker's own script, with what a library reads as it loads laid out first.

The kernel maps a library's pages 64 kB at a time around each page that is read, so code and constants that run at
start, scattered among what does not run, keep all of it in memory. The script that LINKER prints with --verbose gets
three edits: the lists of static constructors and destructors, the constructors themselves, the C runtime's start-up and
the import thunks lie at the front of the code, followed by the functions that ORDER names (a file of names, one a line,
"#" for comments), each compiled into a section of its own; and the read-only data that a library reads as it loads
lies at the front of its section. --spread gives each function that ORDER names 64 kB of its own, the kernel's unit of
mapping, so that the pages in memory tell which of them ran. Exits with a message when the script lacks a place that it
edits."""
import re
import subprocess
import sys

# The C runtime's start-up comes whole from its archives, not a section a function, and the thunks through which code
# calls other libraries lie each in the code of an archive's member too. libmingwex's formatting and mathematics stay
# where they were.
RUNTIME = ["*crtbegin.o", "*dllcrt2.o", "*crt2.o", "*libmingwex.a:*dllentry.o", "*libmingwex.a:*dllmain.o",
           "*libmingw32.a:*", "*libgcc.a:*", "*libgcc_s.a:*", "*libmsvcrt.a:*", "*.dll.a:*",
           "EXCLUDE_FILE(*libmingwex.a:*) *-w64-mingw32/lib/lib*.a:*"]

# In this order: the list of the runtime's relocations, which the linker puts last and the runtime reads at start; the
# tables of classes and the addresses through which code reaches data, each in a section of its own; the runtime's
# constants (the thread-local storage directory among them); our own constants, which CMake compiles into *.cpp.obj.
# The tables of third-party libraries, which mostly lie unread, come last.
READ_ONLY = """  .rdata BLOCK(__section_alignment__) :
  {
    __rt_psrelocs_start = .;
    KEEP(*(.rdata_runtime_pseudo_reloc))
    __rt_psrelocs_end = .;
    *(SORT(.rdata$*))
%s
    *.cpp.obj(.rdata)
    *(.rdata)
    . = ALIGN(4);
  }
  __rt_psrelocs_size = __rt_psrelocs_end - __rt_psrelocs_start;
  ___RUNTIME_PSEUDO_RELOC_LIST_END__ = __rt_psrelocs_end;
  __RUNTIME_PSEUDO_RELOC_LIST_END__ = __rt_psrelocs_end;
  ___RUNTIME_PSEUDO_RELOC_LIST__ = __rt_psrelocs_start;
  __RUNTIME_PSEUDO_RELOC_LIST__ = __rt_psrelocs_start;
"""


def edited(script, functions, spread):
    lists = re.search(r"\*\(\.glue_7\)\n(.*SORT_BY_NAME\(\.dtors\.\*\)\)\);\n[^\n]*\n)", script, re.S)
    if not lists:
        sys.exit("The linker's script has no lists of constructors where they were looked for")
    script = script.replace(lists[1], "")
    gap = "    . = ALIGN(0x10000);\n" if spread else ""
    code = "".join(f"    {pattern}(.text)\n" for pattern in RUNTIME) + "".join(
        f"    *(.text${name})\n{gap}" for name in functions)
    if "\n    *(.text)\n" not in script:
        sys.exit("The linker's script has no code section where it was looked for")
    script = script.replace("\n    *(.text)\n", f"\n{lists[1]}    *(.text.startup .text.startup.*)\n{code}    *(.text)\n")
    default_read_only = re.search(r"  \.rdata BLOCK[^\n]*\n  {\n[^}]*}\n(?:[^\n]*\n){4}[^\n]*- __rt_psrelocs_size;\n",
                                  script)
    if not default_read_only or "RUNTIME_PSEUDO_RELOC_LIST__ = . - __rt_psrelocs_size;" not in default_read_only[0]:
        sys.exit("The linker's script has no read-only data section where it was looked for")
    runtime_data = "\n".join(f"    {pattern}(.rdata)" for pattern in RUNTIME)
    return script.replace(default_read_only[0], READ_ONLY % runtime_data)


def main():
    linker, order, spread = sys.argv[1], sys.argv[2] if len(sys.argv) > 2 else None, sys.argv[3:] == ["--spread"]
    output = subprocess.run([linker, "--verbose"], capture_output=True, text=True, check=True).stdout
    script = re.search(r"\n=+\n(.*)\n=+\n", output, re.S)[1]
    functions = [line.strip() for line in open(order) if line.strip() and not line.startswith("#")] if order else []
    sys.stdout.write(edited(script, functions, spread))


main()
