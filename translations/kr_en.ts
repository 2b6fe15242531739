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
</TS>
