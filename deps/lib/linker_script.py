#!/usr/bin/python3 -B
"""linker_script.py LINKER [ORDER...] [--spread]: prints the linker's own script, with what a library reads as it loads
laid out first.

The kernel maps a library's pages 64 kB at a time around each page that is read, so code and constants that run at
start, scattered among what does not run, keep all of it in memory. The script that LINKER prints with --verbose gets
these edits: the lists of static constructors and destructors, the constructors themselves, the C runtime's start-up and
the import thunks lie at the front of the code, followed by what the ORDER files name, one a line ("#" for comments):
functions, each compiled into a section of its own, and the whole code of archives' members, as "ARCHIVE:MEMBER". The
read-only data that a library reads as it loads lies at the front of its section. The data, the import tables, the
thread-local storage's template and the lists of initializers, each of them small and each read or written as the
library loads, share one section. --spread gives all other code a section of its own, ".spread", in which each
function and member has 64 kB to itself, the kernel's unit of mapping, so that the pages in memory tell which of them
ran. Exits with a message when the script lacks a place that it edits."""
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


def section(script, name):
    """The whole statement of an output section, with the comment before it, and its body."""
    found = re.search(r"(?:  /\*(?:(?!\*/).)*\*/\n)?  %s BLOCK\(__section_alignment__\) :\n  \{\n(.*?\n)  \}\n"
                      % re.escape(name), script, re.S)
    if not found:
        sys.exit(f"The linker's script has no section {name} where it was looked for")
    return found[0], found[1]


# The template of the system's own thread-local variables, which code reaches by their offset from the start of the
# section that holds it. The compiler emulates them, so the template holds no more than its two marks.
TLS_CHECK = '    ASSERT(___tls_end__ - ___tls_start__ <= 16, "thread-local variables need a section of their own");\n'


# Each of these sections would take a page of its own, and each is read or written as the library loads: one writable
# section holds them all, in the place of the import tables, after the read-only data and the exports. The linker finds
# the import directory by the name of its section and takes its start for the directory's, so the import tables come
# first and the section keeps their name.
def merged_writable(script):
    (data, data_body), (tls, tls_body), (crt, crt_body) = (section(script, name) for name in (".data", ".tls", ".CRT"))
    script = script.replace(data, "").replace(tls, "").replace(crt, "")
    imports, imports_body = section(script, ".idata")
    # The lists that the script does not name, the dynamic thread-local initializers among them, come last.
    merged = imports_body + "    . = ALIGN(8);\n" + tls_body + TLS_CHECK + data_body + crt_body + \
        "    KEEP (*(SORT(.CRT$*)))\n"
    return script.replace(imports, imports.replace(imports_body, merged))


# The code that no ORDER file names, which --spread moves into a section of its own.
REST = "    *(.text)\n    *(SORT(.text$*))\n     *(.text.*)\n     *(.gnu.linkonce.t.*)\n"


def placed(entry):
    """The pattern that places a function by name, or the whole code of an archive's member named "ARCHIVE:MEMBER"."""
    return f"    *{entry}(.text)\n" if ":" in entry else f"    *(.text${entry})\n"


# Marks around the functions of the first ORDER file, by which deps/lib/layout_report.py counts those that were placed.
FIRST_ORDER_MARKS = ("    ___first_order_start__ = .;\n", "    ___first_order_end__ = .;\n")


def edited(script, orders, spread):
    lists = re.search(r"\*\(\.glue_7\)\n(.*SORT_BY_NAME\(\.dtors\.\*\)\)\);\n[^\n]*\n)", script, re.S)
    if not lists:
        sys.exit("The linker's script has no lists of constructors where they were looked for")
    script = script.replace(lists[1], "")
    leading, *others = orders or [[]]
    code = "".join(f"    {pattern}(.text)\n" for pattern in RUNTIME) + FIRST_ORDER_MARKS[0] + \
        "".join(placed(entry) for entry in leading) + FIRST_ORDER_MARKS[1] + \
        "".join(placed(entry) for order in others for entry in order)
    if REST not in script:
        sys.exit("The linker's script has no code section where it was looked for")
    first = f"{lists[1]}    *(.text.startup .text.startup.*)\n{code}"
    script = script.replace(REST, first + ("" if spread else REST))
    if spread:
        text = re.search(r"\n  \.text [^\n]*\n  {\n.*?\n  }\n", script, re.S)
        spread_code = "  .spread BLOCK(0x10000) : SUBALIGN(0x10000)\n  {\n" + REST + "  }\n"
        script = script.replace(text[0], text[0] + spread_code)
    default_read_only = re.search(r"  \.rdata BLOCK[^\n]*\n  {\n[^}]*}\n(?:[^\n]*\n){4}[^\n]*- __rt_psrelocs_size;\n",
                                  script)
    if not default_read_only or "RUNTIME_PSEUDO_RELOC_LIST__ = . - __rt_psrelocs_size;" not in default_read_only[0]:
        sys.exit("The linker's script has no read-only data section where it was looked for")
    runtime_data = "\n".join(f"    {pattern}(.rdata)" for pattern in RUNTIME)
    return merged_writable(script.replace(default_read_only[0], READ_ONLY % runtime_data))


def main():
    linker, orders = sys.argv[1], [argument for argument in sys.argv[2:] if argument != "--spread"]
    spread = "--spread" in sys.argv[2:]
    output = subprocess.run([linker, "--verbose"], capture_output=True, text=True, check=True).stdout
    script = re.search(r"\n=+\n(.*)\n=+\n", output, re.S)[1]
    entries = [[line.strip() for line in open(order) if line.strip() and not line.startswith("#")] for order in orders]
    sys.stdout.write(edited(script, entries, spread))


main()
