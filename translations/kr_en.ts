<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en_US">
<context>
    <name>Hand</name>
    <message numerus="yes">
        <source>%1: %n gesture(s)</source>
        <translation>
            <numerusform>%1: %n gesture</numerusform>
            <numerusform>%1: %n gestures</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%1, %n illegal</source>
        <translation>
            <numerusform>%1, %n illegal</numerusform>
            <numerusform>%1, %n illegal</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%n gesture(s) each</source>
        <translation>
            <numerusform>%n gesture each</numerusform>
            <numerusform>%n gestures each</numerusform>
        </translation>
    </message>
</context>
<context>
    <name>ImportNotice</name>
    <message numerus="yes">
        <source>%1: %n spell(s)</source>
        <translation>
            <numerusform>%1: %n spell</numerusform>
            <numerusform>%1: %n spells</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>histories of %1 and %2 turn(s)</source>
        <translation>
            <numerusform>histories of %1 and %2 turn</numerusform>
            <numerusform>histories of %1 and %2 turns</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>a left history of %n turn(s)</source>
        <translation>
            <numerusform>a left history of %n turn</numerusform>
            <numerusform>a left history of %n turns</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>a right history of %n turn(s)</source>
        <translation>
            <numerusform>a right history of %n turn</numerusform>
            <numerusform>a right history of %n turns</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%n other wizard(s)</source>
        <translation>
            <numerusform>%n other wizard</numerusform>
            <numerusform>%n other wizards</numerusform>
        </translation>
    </message>
</context>
</TS>
