"""A text scan of one C++ source for what the layering check reads beside its includes: the classes it
defines and those it only names ahead (`class X;`), the functions its namespace scope declares, and
the functions it defines there, free or as members (`Type::name(`).

It understands no macros and no templates; it is exact enough for sources that open a definition's
body on its own signature and write one declaration a statement, as this tree does."""
import re

# Comments, string and character literals, and preprocessor lines (with their continuations) are
# blanked, newlines kept, so that what they hold is never read as code and offsets keep their lines.
NOISE = re.compile(r'//[^\n]*|/\*.*?\*/|"(?:\\.|[^"\\\n])*"|\'(?:\\.|[^\'\\\n])*\'|^[ \t]*#(?:\\\n|[^\n])*',
                   re.S | re.M)
CLASS_DEFINITION = re.compile(r'(?<![\w:])(?:class|struct|union)\s+(?:\w+::)*(\w+)\s*(?:final\s*)?(?::[^;{}()]*)?\{')
CLASS_DECLARATION = re.compile(r'(?<![\w:])(friend\s+|enum\s+)?(?:class|struct|union)\s+(\w+)\s*;')
# The first name a statement calls or declares: qualifiers, then the name or an operator.
FUNCTION_NAME = re.compile(r'((?:\w+\s*::\s*)*)(~?\w+|operator\s*(?:\(\)|[^\s(]+))\s*\(')
NOT_FUNCTIONS = {"decltype", "sizeof", "alignof", "alignas", "noexcept", "static_assert", "__attribute__",
                 "if", "while", "for", "switch", "return", "throw",
                 # the result types of function types in template arguments (std::function<void(int)>)
                 "void", "bool", "char", "int", "long", "float", "double", "auto"}
NOT_FUNCTION_STATEMENTS = re.compile(r'^\s*(?:using|typedef|friend|static_assert|namespace|extern\s+template|'
                                     r'(?:template\s*<[^>]*>\s*)?(?:class|struct|union|enum))\b')


class Found:
    """One name the scan found, with the line it stands on."""

    def __init__(self, name, line, qualifier=""):
        self.name, self.line, self.qualifier = name, line, qualifier


class Scan:
    def __init__(self):
        self.defined_classes = []     # Found: class definitions, nested ones too
        self.declared_classes = []    # Found: `class X;` (not friend, not enum)
        self.declared_functions = []  # Found: namespace-scope declarations without a body
        self.defined_functions = []   # Found: namespace-scope definitions; qualifier = the last `X::`


def blank(text):
    return NOISE.sub(lambda match: re.sub(r'[^\n]', ' ', match.group(0)), text)


def line_of(text, offset):
    return text.count("\n", 0, offset) + 1


def scan(text):
    code = blank(text)
    found = Scan()
    for match in CLASS_DEFINITION.finditer(code):
        found.defined_classes.append(Found(match.group(1), line_of(code, match.start())))
    for match in CLASS_DECLARATION.finditer(code):
        if not match.group(1):
            found.declared_classes.append(Found(match.group(2), line_of(code, match.start())))
    for statement, start, ends_in_body in namespace_scope_statements(code):
        function = function_named(statement)
        if function is None:
            continue
        qualifier, name, offset = function
        entry = Found(name, line_of(code, start + offset), qualifier)
        (found.defined_functions if ends_in_body else found.declared_functions).append(entry)
    return found


def function_named(statement):
    """(last qualifier, name, offset) of the function a statement declares or defines, or None."""
    if NOT_FUNCTION_STATEMENTS.match(statement):
        return None
    for match in FUNCTION_NAME.finditer(statement):
        name = match.group(2)
        if name in NOT_FUNCTIONS:
            continue
        if "=" in re.sub(r'operator\s*\S+', '', statement[:match.start()]):
            return None  # a variable with its initial value
        qualifiers = [part.strip() for part in match.group(1).split("::") if part.strip()]
        return (qualifiers[-1] if qualifiers else "", name, match.start(2))
    return None


def namespace_scope_statements(code):
    """(text, offset, ends in a body) for each statement at namespace scope: the text before a `;` or
    before the `{` of a body. Namespace and linkage blocks are looked through; other bodies skipped."""
    statements = []
    scopes = []  # True for a namespace or linkage block, False for any other body
    start = 0
    for offset, char in enumerate(code):
        if char not in "{};":
            continue
        inside_body = not all(scopes)
        if char == "{":
            statement = code[start:offset]
            opens_namespace = re.search(r'(?:\bnamespace\b[\w\s:]*|\bextern\s+)$', statement.rstrip() + " ") is not None
            opens_namespace = opens_namespace and not inside_body
            if not inside_body and not opens_namespace and statement.strip():
                statements.append((statement, start, True))
            scopes.append(opens_namespace)
        elif char == "}":
            if scopes:
                scopes.pop()
        elif not inside_body and code[start:offset].strip():
            statements.append((code[start:offset], start, False))
        if all(scopes):
            start = offset + 1
    return statements
