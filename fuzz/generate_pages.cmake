# Writes the hostile pages that are too large to keep in the repository into OUT.

# 240 KB: one spell of 40,000 "F" then 40,001 "S", both histories 80,000 "F": a matching that
# tried every prefix length of the spell from its start would take seconds on it.
string(REPEAT "F" 40000 first)
string(REPEAT "S" 40001 second)
string(REPEAT "F" 80000 history)
file(WRITE "${OUT}/quadratic.txt"
  "Spellbook for Game 1\r\n${first}${second} Long\r\nGestures\r\nLeft: ${history}\r\nRight: ${history}\r\n")
