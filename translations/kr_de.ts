<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="de_DE">
<context>
    <name>CAboutDlg</name>
    <message>
        <source>About kr</source>
        <translation>Info über kr</translation>
    </message>
    <message>
        <source>kr Version %1</source>
        <translation>kr Version %1</translation>
    </message>
    <message>
        <source>Copyright (C) 2026 Brightmoor Tools
%1</source>
        <translation>Copyright (C) 2026 Brightmoor Tools
%1</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>For the latest version and instructions visit %1 . Have fun and enjoy the battles on the Kestrel Rock!</source>
        <translation>Die neueste Version und eine Anleitung gibt es unter %1 . Viel Spaß bei den Duellen auf dem Kestrel Rock!</translation>
    </message>
    <message>
        <source>For instructions read the user guide %1 . Have fun and enjoy the battles on the Kestrel Rock!</source>
        <translation>Eine Anleitung steht im Benutzerhandbuch %1 . Viel Spaß bei den Duellen auf dem Kestrel Rock!</translation>
    </message>
</context>
<context>
    <name>CHistoryEdit</name>
    <message>
        <source>&amp;Undo</source>
        <translation>&amp;Rückgängig</translation>
    </message>
    <message>
        <source>&amp;Redo</source>
        <translation>Wieder&amp;herstellen</translation>
    </message>
    <message>
        <source>Cu&amp;t</source>
        <translation>&amp;Ausschneiden</translation>
    </message>
    <message>
        <source>&amp;Copy</source>
        <translation>&amp;Kopieren</translation>
    </message>
    <message>
        <source>&amp;Paste</source>
        <translation>Einf&amp;ügen</translation>
    </message>
    <message>
        <source>Delete</source>
        <translation>Löschen</translation>
    </message>
    <message>
        <source>Select All</source>
        <translation>Alles auswählen</translation>
    </message>
</context>
<context>
    <name>CMainFrame</name>
    <message>
        <source>&amp;File</source>
        <translation>&amp;Datei</translation>
    </message>
    <message>
        <source>&amp;Edit</source>
        <translation>&amp;Bearbeiten</translation>
    </message>
    <message>
        <source>&amp;View</source>
        <translation>&amp;Ansicht</translation>
    </message>
    <message>
        <source>&amp;Spell Book</source>
        <translation>&amp;Zauberbuch</translation>
    </message>
    <message>
        <source>&amp;Help</source>
        <translation>&amp;Hilfe</translation>
    </message>
    <message>
        <source>E&amp;xit</source>
        <translation>&amp;Beenden</translation>
    </message>
    <message>
        <source>Quit the application</source>
        <translation>Beendet das Programm</translation>
    </message>
    <message>
        <source>&amp;Print</source>
        <translation>&amp;Drucken</translation>
    </message>
    <message>
        <source>Print</source>
        <translation>Drucken</translation>
    </message>
    <message>
        <source>Print spells</source>
        <translation>Druckt die Zauber</translation>
    </message>
    <message>
        <source>&amp;Paste	Ctrl+V</source>
        <comment>The text after the tab shows the key.</comment>
        <translation>&amp;Einfügen	Strg+V</translation>
    </message>
    <message>
        <source>Paste</source>
        <translation>Einfügen</translation>
    </message>
    <message>
        <source>Insert Clipboard contents</source>
        <translation>Fügt den Inhalt der Zwischenablage ein</translation>
    </message>
    <message>
        <source>&amp;Gesture Count</source>
        <translation>&amp;Gestenzahl</translation>
    </message>
    <message>
        <source>Gesture Count</source>
        <translation>Gestenzahl</translation>
    </message>
    <message>
        <source>Show or hide the gesture count</source>
        <translation>Zeigt oder verbirgt die Gestenzahl</translation>
    </message>
    <message>
        <source>&amp;Finished Spells</source>
        <translation>&amp;Vollendete Zauber</translation>
    </message>
    <message>
        <source>Finished Spells</source>
        <translation>Vollendete Zauber</translation>
    </message>
    <message>
        <source>Show or hide finished spells</source>
        <translation>Zeigt oder verbirgt die vollendeten Zauber</translation>
    </message>
    <message>
        <source>&amp;Toolbar</source>
        <translation>&amp;Symbolleiste</translation>
    </message>
    <message>
        <source>Show or hide the toolbar</source>
        <translation>Zeigt oder verbirgt die Symbolleiste</translation>
    </message>
    <message>
        <source>&amp;Status Bar</source>
        <translation>Status&amp;leiste</translation>
    </message>
    <message>
        <source>Show or hide the status bar</source>
        <translation>Zeigt oder verbirgt die Statusleiste</translation>
    </message>
    <message>
        <source>KR &amp;Standard</source>
        <comment>The book&apos;s name stays as the game names it.</comment>
        <translation>KR &amp;Standard</translation>
    </message>
    <message>
        <source>Use the Kestrel Rock Standard spell book</source>
        <translation>Verwendet das Zauberbuch Kestrel Rock Standard</translation>
    </message>
    <message>
        <source>KR &amp;Classic</source>
        <comment>The book&apos;s name stays as the game names it.</comment>
        <translation>KR &amp;Classic</translation>
    </message>
    <message>
        <source>Use the Kestrel Rock Classic spell book</source>
        <translation>Verwendet das Zauberbuch Kestrel Rock Classic</translation>
    </message>
    <message>
        <source>KR &amp;NoMonsters</source>
        <comment>The book&apos;s name stays as the game names it.</comment>
        <translation>KR &amp;NoMonsters</translation>
    </message>
    <message>
        <source>Use the Kestrel Rock NoMonsters spell book</source>
        <translation>Verwendet das Zauberbuch Kestrel Rock NoMonsters</translation>
    </message>
    <message>
        <source>&amp;Hexbinders</source>
        <comment>The book&apos;s name stays as the game names it.</comment>
        <translation>&amp;Hexbinders</translation>
    </message>
    <message>
        <source>Use the Hexbinders spell book</source>
        <translation>Verwendet das Zauberbuch Hexbinders</translation>
    </message>
    <message>
        <source>Show Spell &amp;Book</source>
        <translation>Zauber&amp;buch anzeigen</translation>
    </message>
    <message>
        <source>Show Spell Book</source>
        <translation>Zauberbuch anzeigen</translation>
    </message>
    <message>
        <source>Show the current spell book</source>
        <translation>Zeigt das aktuelle Zauberbuch</translation>
    </message>
    <message>
        <source>&amp;About</source>
        <translation>&amp;Info</translation>
    </message>
    <message>
        <source>About</source>
        <translation>Info</translation>
    </message>
    <message>
        <source>Display program information, version number and copyright</source>
        <translation>Zeigt Programminformationen, Versionsnummer und Copyright</translation>
    </message>
    <message>
        <source>&amp;Help (remote)</source>
        <translation>&amp;Hilfe (online)</translation>
    </message>
    <message>
        <source>Open help file (remote!)</source>
        <translation>Öffnet die Hilfe (online!)</translation>
    </message>
    <message>
        <source>CAP</source>
        <translation>UF</translation>
    </message>
    <message>
        <source>NUM</source>
        <translation>NUM</translation>
    </message>
    <message>
        <source>SCRL</source>
        <translation>RF</translation>
    </message>
    <message>
        <source>Ready</source>
        <translation>Bereit</translation>
    </message>
    <message>
        <source>Follow &amp;Clipboard</source>
        <translation>&amp;Zwischenablage folgen</translation>
    </message>
    <message>
        <source>Follow Clipboard</source>
        <translation>Zwischenablage folgen</translation>
    </message>
    <message>
        <source>Import each battle page copied to the clipboard</source>
        <translation>Übernimmt jede Duellseite, die in die Zwischenablage kopiert wird</translation>
    </message>
    <message>
        <source>Always on To&amp;p</source>
        <translation>Immer im Vor&amp;dergrund</translation>
    </message>
    <message>
        <source>Always on Top</source>
        <translation>Immer im Vordergrund</translation>
    </message>
    <message>
        <source>Keep the window above all other windows</source>
        <translation>Hält das Fenster über allen anderen Fenstern</translation>
    </message>
    <message>
        <source>The user guide kr.html is not installed</source>
        <translation>Das Benutzerhandbuch kr.html ist nicht installiert</translation>
    </message>
    <message>
        <source>Cannot print: %1</source>
        <translation>Drucken nicht möglich: %1</translation>
    </message>
    <message>
        <source>No web browser could be started to open %1</source>
        <translation>Es ließ sich kein Webbrowser starten, um %1 zu öffnen</translation>
    </message>
    <message>
        <source>Other &amp;Wizards</source>
        <translation>&amp;Andere Zauberer</translation>
    </message>
    <message>
        <source>Other Wizards</source>
        <translation>Andere Zauberer</translation>
    </message>
    <message>
        <source>Show the other wizards on the battle page</source>
        <translation>Zeigt die anderen Zauberer der Duellseite</translation>
    </message>
    <message>
        <source>&amp;Open...	Ctrl+O</source>
        <comment>The text after the tab shows the key.</comment>
        <translation>Ö&amp;ffnen...	Strg+O</translation>
    </message>
    <message>
        <source>Open</source>
        <translation>Öffnen</translation>
    </message>
    <message>
        <source>Open a saved battle page</source>
        <translation>Eine gespeicherte Duellseite öffnen</translation>
    </message>
    <message>
        <source>Reading %1...</source>
        <translation>%1 wird gelesen...</translation>
    </message>
    <message>
        <source>Battle pages (%1)</source>
        <translation>Duellseiten (%1)</translation>
    </message>
    <message>
        <source>All files (%1)</source>
        <translation>Alle Dateien (%1)</translation>
    </message>
    <message>
        <source>Open Battle Page</source>
        <translation>Duellseite öffnen</translation>
    </message>
</context>
<context>
    <name>COtherWizardBox</name>
    <message>
        <source>%1: left hand history</source>
        <translation>%1: Gesten der linken Hand</translation>
    </message>
    <message>
        <source>%1: right hand history</source>
        <translation>%1: Gesten der rechten Hand</translation>
    </message>
    <message>
        <source>%1: left hand finished spells</source>
        <translation>%1: Vollendete Zauber der linken Hand</translation>
    </message>
    <message>
        <source>%1: right hand finished spells</source>
        <translation>%1: Vollendete Zauber der rechten Hand</translation>
    </message>
    <message>
        <source>%1: left hand next spells</source>
        <translation>%1: Nächste Zauber der linken Hand</translation>
    </message>
    <message>
        <source>%1: right hand next spells</source>
        <translation>%1: Nächste Zauber der rechten Hand</translation>
    </message>
</context>
<context>
    <name>COtherWizardsView</name>
    <message>
        <source>No other wizards</source>
        <translation>Keine anderen Zauberer</translation>
    </message>
    <message>
        <source>Wizard %1</source>
        <translation>Zauberer %1</translation>
    </message>
</context>
<context>
    <name>CSpellBookDlg</name>
    <message>
        <source>Current spell book</source>
        <translation>Aktuelles Zauberbuch</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>%1 spell book</source>
        <translation>Zauberbuch %1</translation>
    </message>
</context>
<context>
    <name>CSpellList</name>
    <message>
        <source>&amp;Copy</source>
        <translation>&amp;Kopieren</translation>
    </message>
    <message>
        <source>Select All</source>
        <translation>Alles auswählen</translation>
    </message>
</context>
<context>
    <name>CSpellPanel</name>
    <message>
        <source>Finished Spells</source>
        <translation>Vollendete Zauber</translation>
    </message>
    <message>
        <source>Next Spells</source>
        <translation>Nächste Zauber</translation>
    </message>
    <message>
        <source>Left hand history</source>
        <translation>Gesten der linken Hand</translation>
    </message>
    <message>
        <source>Right hand history</source>
        <translation>Gesten der rechten Hand</translation>
    </message>
    <message>
        <source>Left hand finished spells</source>
        <translation>Vollendete Zauber der linken Hand</translation>
    </message>
    <message>
        <source>Right hand finished spells</source>
        <translation>Vollendete Zauber der rechten Hand</translation>
    </message>
    <message>
        <source>Left hand next spells</source>
        <translation>Nächste Zauber der linken Hand</translation>
    </message>
    <message>
        <source>Right hand next spells</source>
        <translation>Nächste Zauber der rechten Hand</translation>
    </message>
    <message>
        <source>Histories consistent</source>
        <translation>Gesten stimmig</translation>
    </message>
    <message>
        <source>Histories inconsistent</source>
        <translation>Gesten nicht stimmig</translation>
    </message>
    <message>
        <source>kr - Spell Printout</source>
        <translation>kr - Ausdruck der Zauber</translation>
    </message>
    <message>
        <source>no printer is installed</source>
        <translation>kein Drucker ist installiert</translation>
    </message>
    <message>
        <source>the printer did not take the page</source>
        <translation>der Drucker hat die Seite nicht angenommen</translation>
    </message>
    <message>
        <source>cannot write %1</source>
        <translation>%1 lässt sich nicht schreiben</translation>
    </message>
</context>
<context>
    <name>Display</name>
    <message>
        <source>no display to open a window on (DISPLAY or WAYLAND_DISPLAY is not set)</source>
        <translation>kein Bildschirm, auf dem sich ein Fenster öffnen ließe (weder DISPLAY noch WAYLAND_DISPLAY ist gesetzt)</translation>
    </message>
    <message>
        <source>cannot open the X display %1</source>
        <translation>der X-Bildschirm %1 lässt sich nicht öffnen</translation>
    </message>
    <message>
        <source>no window system named %1; the window systems are: %2</source>
        <translation>kein Fenstersystem namens %1; die Fenstersysteme sind: %2</translation>
    </message>
    <message>
        <source>none</source>
        <translation>keine</translation>
    </message>
    <message>
        <source>the window system could not be started: %1</source>
        <translation>das Fenstersystem ließ sich nicht starten: %1</translation>
    </message>
</context>
<context>
    <name>Hand</name>
    <message>
        <source>Left Hand</source>
        <translation>Linke Hand</translation>
    </message>
    <message>
        <source>Right Hand</source>
        <translation>Rechte Hand</translation>
    </message>
    <message numerus="yes">
        <source>%1, %n illegal</source>
        <translation>
            <numerusform>%1, %n ungültig</numerusform>
            <numerusform>%1, %n ungültig</numerusform>
        </translation>
    </message>
    <message>
        <source>Histories consistent</source>
        <translation>Gesten stimmig</translation>
    </message>
    <message>
        <source>%1 and %2 gestures</source>
        <translation>%1 und %2 Gesten</translation>
    </message>
    <message>
        <source>Histories inconsistent: %1</source>
        <translation>Gesten nicht stimmig: %1</translation>
    </message>
    <message numerus="yes">
        <source>%1: %n gesture(s)</source>
        <translation>
            <numerusform>%1: %n Geste</numerusform>
            <numerusform>%1: %n Gesten</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%n gesture(s) each</source>
        <translation>
            <numerusform>je %n Geste</numerusform>
            <numerusform>je %n Gesten</numerusform>
        </translation>
    </message>
</context>
<context>
    <name>ImportNotice</name>
    <message>
        <source>Game %1</source>
        <translation>Spiel %1</translation>
    </message>
    <message>
        <source>No spell book</source>
        <translation>Kein Zauberbuch</translation>
    </message>
    <message>
        <source>%1: no spells</source>
        <translation>%1: keine Zauber</translation>
    </message>
    <message numerus="yes">
        <source>%1: %n spell(s)</source>
        <translation>
            <numerusform>%1: %n Zauber</numerusform>
            <numerusform>%1: %n Zauber</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>histories of %1 and %2 turn(s)</source>
        <translation>
            <numerusform>Gesten aus %1 und %2 Zug</numerusform>
            <numerusform>Gesten aus %1 und %2 Zügen</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>a left history of %n turn(s)</source>
        <translation>
            <numerusform>Gesten der linken Hand aus %n Zug</numerusform>
            <numerusform>Gesten der linken Hand aus %n Zügen</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>a right history of %n turn(s)</source>
        <translation>
            <numerusform>Gesten der rechten Hand aus %n Zug</numerusform>
            <numerusform>Gesten der rechten Hand aus %n Zügen</numerusform>
        </translation>
    </message>
    <message>
        <source>no history</source>
        <translation>keine Gesten</translation>
    </message>
    <message>
        <source>The clipboard holds no text</source>
        <translation>Die Zwischenablage enthält keinen Text</translation>
    </message>
    <message>
        <source>The dropped text is larger than %1</source>
        <translation>Der abgelegte Text ist größer als %1</translation>
    </message>
    <message>
        <source>The clipboard&apos;s text is larger than %1</source>
        <translation>Der Text in der Zwischenablage ist größer als %1</translation>
    </message>
    <message>
        <source>There is not enough memory to read the battle page</source>
        <translation>Für die Duellseite reicht der Speicher nicht</translation>
    </message>
    <message>
        <source>The program that holds the clipboard did not answer in time</source>
        <translation>Das Programm, dem die Zwischenablage gehört, hat nicht rechtzeitig geantwortet</translation>
    </message>
    <message>
        <source>Cannot open %1: %2</source>
        <translation>%1 lässt sich nicht öffnen: %2</translation>
    </message>
    <message>
        <source>Battle page refused: its spell list holds more than %1 spells</source>
        <translation>Duellseite abgelehnt: ihre Zauberliste hat mehr als %1 Zauber</translation>
    </message>
    <message>
        <source>The clipboard holds no battle page</source>
        <translation>Die Zwischenablage enthält keine Duellseite</translation>
    </message>
    <message>
        <source>The dropped text holds no battle page</source>
        <translation>Der abgelegte Text enthält keine Duellseite</translation>
    </message>
    <message>
        <source>%1 holds no battle page</source>
        <translation>%1 enthält keine Duellseite</translation>
    </message>
    <message numerus="yes">
        <source>%n other wizard(s)</source>
        <translation>
            <numerusform>%n anderer Zauberer</numerusform>
            <numerusform>%n andere Zauberer</numerusform>
        </translation>
    </message>
</context>
<context>
    <name>PageFile</name>
    <message>
        <source>larger than %1</source>
        <translation>größer als %1</translation>
    </message>
    <message>
        <source>no such file</source>
        <translation>Datei nicht gefunden</translation>
    </message>
    <message>
        <source>no permission to read it</source>
        <translation>keine Berechtigung zum Lesen</translation>
    </message>
    <message>
        <source>a folder, not a file</source>
        <translation>ein Ordner, keine Datei</translation>
    </message>
    <message>
        <source>a pipe, not a file</source>
        <translation>eine Pipe, keine Datei</translation>
    </message>
    <message>
        <source>a device, not a file</source>
        <translation>ein Gerät, keine Datei</translation>
    </message>
    <message>
        <source>not a regular file</source>
        <translation>keine gewöhnliche Datei</translation>
    </message>
</context>
<context>
    <name>PrintModule</name>
    <message>
        <source>%1 is not installed</source>
        <translation>%1 ist nicht installiert</translation>
    </message>
</context>
<context>
    <name>SystemMenu</name>
    <message>
        <source>Change the window size</source>
        <translation>Ändert die Größe des Fensters</translation>
    </message>
    <message>
        <source>Change the window position</source>
        <translation>Ändert die Position des Fensters</translation>
    </message>
    <message>
        <source>Reduce the window to an icon</source>
        <translation>Verkleinert das Fenster zu einem Symbol</translation>
    </message>
    <message>
        <source>Enlarge the window to full size</source>
        <translation>Vergrößert das Fenster auf volle Größe</translation>
    </message>
    <message>
        <source>Switch to the next document window</source>
        <translation>Wechselt zum nächsten Dokumentfenster</translation>
    </message>
    <message>
        <source>Switch to the previous document window</source>
        <translation>Wechselt zum vorigen Dokumentfenster</translation>
    </message>
    <message>
        <source>Close the active window and prompts to save the documents</source>
        <translation>Schließt das aktive Fenster und fragt, ob die Dokumente gespeichert werden sollen</translation>
    </message>
    <message>
        <source>Restore the window to normal size</source>
        <translation>Stellt die normale Größe des Fensters wieder her</translation>
    </message>
    <message>
        <source>Activate Task List</source>
        <translation>Aktiviert die Taskliste</translation>
    </message>
</context>
</TS>
