<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="de_DE">
<context>
    <name>CalibrationNeededPopup</name>
    <message>
        <source>New measurements cannot be made until the instrument is calibrated. Press Calibrate to start the calibration sequence.</source>
        <translation>Neue Messungen sind erst möglich, wenn das Gerät kalibriert ist. Kalibrieren drücken, um die Kalibrierung zu starten.</translation>
    </message>
    <message>
        <source>Calibrate</source>
        <translation>Kalibrieren</translation>
    </message>
    <message>
        <source>Ignore</source>
        <translation>Ignorieren</translation>
    </message>
    <message>
        <source>Calibration Required</source>
        <translation>Kalibrierung erforderlich</translation>
    </message>
    <message>
        <source>seconds</source>
        <translation>Sekunden</translation>
    </message>
    <message>
        <source>minutes</source>
        <translation>Minuten</translation>
    </message>
    <message>
        <source>hours</source>
        <translation>Stunden</translation>
    </message>
    <message>
        <source>days</source>
        <translation>Tagen</translation>
    </message>
    <message>
        <source>Calibration needed within %1 %2</source>
        <translation>Kalibrierung fällig in %1 %2</translation>
    </message>
</context>
<context>
    <name>CalibrationPopup</name>
    <message>
        <source>Calibration Starting</source>
        <translation>Kalibrierung startet</translation>
    </message>
    <message>
        <source>Do not touch or bump instrument</source>
        <translation>Gerät nicht berühren oder anstoßen</translation>
    </message>
    <message>
        <source>Calibrating</source>
        <translation>Kalibrierung</translation>
    </message>
    <message>
        <source>Calculating</source>
        <translation>Berechnung</translation>
    </message>
    <message>
        <source>Complete</source>
        <translation>Fertig</translation>
    </message>
    <message>
        <source>OK to move instrument</source>
        <translation>Gerät kann bewegt werden</translation>
    </message>
    <message>
        <source>Instrument Busy</source>
        <translation>Gerät beschäftigt</translation>
    </message>
    <message>
        <source>The instrument is busy. Please try again</source>
        <translation>Das Gerät ist beschäftigt. Bitte erneut versuchen</translation>
    </message>
    <message>
        <source>Calibration Failed</source>
        <translation>Kalibrierung fehlgeschlagen</translation>
    </message>
</context>
<context>
    <name>CalibrationReferenceCheckPopup</name>
    <message>
        <source>Measurement Starting</source>
        <translation>Messung startet</translation>
    </message>
    <message>
        <source>Measuring</source>
        <translation>Messung</translation>
    </message>
    <message>
        <source>Reference Check Failed</source>
        <translation>Referenzprüfung fehlgeschlagen</translation>
    </message>
</context>
<context>
    <name>CalibrationReferenceWizardPageContainer</name>
    <message>
        <source>Verify your instrument by using the effect reference tile included with your instrument. Serial Number: %1</source>
        <translation>Das Gerät mit dem mitgelieferten Effekt-Referenzstandard prüfen. Seriennummer: %1</translation>
    </message>
    <message>
        <source>Place the instrument on the effect reference tile by aligning the white line on the desired reference</source>
        <translation>Das Gerät auf den Effekt-Referenzstandard setzen und die weiße Linie an der gewünschten Referenz ausrichten</translation>
    </message>
</context>
<context>
    <name>CalibrationSelfTestOtherWizardPageContainer</name>
    <message>
        <source>Self test your instrument by lifting the instrument into open air (not placed on anything)</source>
        <translation>Für den Selbsttest das Gerät frei in die Luft halten (nirgends aufsetzen)</translation>
    </message>
    <message>
        <source>Tap the self test button to start self testing</source>
        <translation>Selbsttest antippen, um den Selbsttest zu starten</translation>
    </message>
</context>
<context>
    <name>CalibrationSelfTestReferenceWizardPageContainer</name>
    <message>
        <source>Self test your instrument by using the effect reference tile included with your instrument. Serial Number: %1</source>
        <translation>Selbsttest des Geräts mit dem mitgelieferten Effekt-Referenzstandard. Seriennummer: %1</translation>
    </message>
    <message>
        <source>Place the instrument on the effect reference tile by aligning the white line on the desired reference</source>
        <translation>Das Gerät auf den Effekt-Referenzstandard setzen und die weiße Linie an der gewünschten Referenz ausrichten</translation>
    </message>
    <message>
        <source>Tap the self test button to start self testing</source>
        <translation>Selbsttest antippen, um den Selbsttest zu starten</translation>
    </message>
</context>
<context>
    <name>CalibrationSelfTestWhiteWizardPageContainer</name>
    <message>
        <source>Self test your instrument by using the white reference tile included with your instrument. Serial Number: %1</source>
        <translation>Selbsttest des Geräts mit dem mitgelieferten Weißstandard. Seriennummer: %1</translation>
    </message>
    <message>
        <source>Place the instrument on the white reference tile by aligning the white line on the desired reference</source>
        <translation>Das Gerät auf den Weißstandard setzen und die weiße Linie an der gewünschten Referenz ausrichten</translation>
    </message>
    <message>
        <source>Tap the self test button to start self testing</source>
        <translation>Selbsttest antippen, um den Selbsttest zu starten</translation>
    </message>
</context>
<context>
    <name>CalibrationSensorPopup</name>
    <message>
        <source>Incorrect Position</source>
        <translation>Falsche Position</translation>
    </message>
    <message>
        <source>Not all pressure sensors are active. Press the OK button to start the calibration when all pressure sensors are active</source>
        <translation>Nicht alle Drucksensoren sind aktiv. Sobald alle Drucksensoren aktiv sind, OK drücken, um die Kalibrierung zu starten</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Abbrechen</translation>
    </message>
</context>
<context>
    <name>CalibrationStep1PageContents</name>
    <message>
        <source>Calibrate your instrument by using the white reference tile included with your instrument.</source>
        <translation>Das Gerät mit dem mitgelieferten Weißstandard kalibrieren.</translation>
    </message>
    <message>
        <source>Serial Number: %1</source>
        <translation>Seriennummer: %1</translation>
    </message>
</context>
<context>
    <name>CalibrationStep2PageContents</name>
    <message>
        <source>Place the instrument on the white calibration tile by aligning the white line on the desired reference.</source>
        <translation>Das Gerät auf den Weißstandard setzen und die weiße Linie an der gewünschten Referenz ausrichten.</translation>
    </message>
    <message>
        <source>PLACE ON A FLAT SURFACE</source>
        <translation>AUF EINE EBENE FLÄCHE STELLEN</translation>
    </message>
    <message>
        <source>ALIGN WHITE LINE</source>
        <translation>WEISSE LINIE AUSRICHTEN</translation>
    </message>
</context>
<context>
    <name>CalibrationStep3PageContents</name>
    <message>
        <source>or</source>
        <translation>oder</translation>
    </message>
    <message>
        <source>Tap the calibrate button to start calibration</source>
        <translation>Kalibrieren antippen, um die Kalibrierung zu starten</translation>
    </message>
    <message>
        <source>Press the measurement button on the instrument</source>
        <translation>Die Messtaste am Gerät drücken</translation>
    </message>
</context>
<context>
    <name>CalibrationWizardPageContainer</name>
    <message>
        <source>Step %1</source>
        <translation>Schritt %1</translation>
    </message>
</context>
<context>
    <name>CalibrationWizardScreen</name>
    <message>
        <source>Calibration</source>
        <translation>Kalibrierung</translation>
    </message>
    <message>
        <source>Self Test %1: %2</source>
        <translation>Selbsttest %1: %2</translation>
    </message>
    <message>
        <source>Reference Tile Check</source>
        <translation>Prüfung mit Referenzstandard</translation>
    </message>
    <message>
        <source>Reference Check Failed</source>
        <translation>Referenzprüfung fehlgeschlagen</translation>
    </message>
    <message>
        <source>Calibration Failed</source>
        <translation>Kalibrierung fehlgeschlagen</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>Warning</source>
        <translation>Warnung</translation>
    </message>
</context>
<context>
    <name>DaddyPanel</name>
    <message>
        <source>OK</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>Calibrating</source>
        <translation>Kalibrierung</translation>
    </message>
    <message>
        <source>No database entries</source>
        <translation>Keine Datenbankeinträge</translation>
    </message>
    <message>
        <source>The instrument was moved during a measurement</source>
        <translation>Das Gerät wurde während der Messung bewegt</translation>
    </message>
    <message>
        <source>Error</source>
        <translation>Fehler</translation>
    </message>
    <message>
        <source>Warning</source>
        <translation>Warnung</translation>
    </message>
    <message>
        <source>Reference Check Failed</source>
        <translation>Referenzprüfung fehlgeschlagen</translation>
    </message>
    <message>
        <source>Instrument Is Full</source>
        <translation>Gerätespeicher voll</translation>
    </message>
    <message>
        <source>There is not enough memory to complete the requested Job. Please remove existing jobs to free up memory.</source>
        <translation>Der Speicher reicht für den gewünschten Auftrag nicht aus. Bitte vorhandene Aufträge löschen, um Speicher freizugeben.</translation>
    </message>
    <message>
        <source>Measurement Cancelled</source>
        <translation>Messung abgebrochen</translation>
    </message>
    <message>
        <source>Index invalid</source>
        <translation>Ungültiger Index</translation>
    </message>
    <message>
        <source>Calibration Error</source>
        <translation>Kalibrierfehler</translation>
    </message>
    <message>
        <source>Instrument not on white tile, or internal white dirty</source>
        <translation>Gerät nicht auf dem Weißstandard oder interner Weißstandard verschmutzt</translation>
    </message>
    <message>
        <source>Calibration data not valid</source>
        <translation>Kalibrierdaten ungültig</translation>
    </message>
    <message>
        <source>Not calibrated</source>
        <translation>Nicht kalibriert</translation>
    </message>
    <message>
        <source>External white tile too dirty or incorrect white tile</source>
        <translation>Externer Weißstandard zu stark verschmutzt oder falscher Weißstandard</translation>
    </message>
    <message>
        <source>Measurement Aborted</source>
        <translation>Messung abgebrochen</translation>
    </message>
    <message>
        <source>The measurement has been aborted by the user</source>
        <translation>Die Messung wurde vom Benutzer abgebrochen</translation>
    </message>
    <message>
        <source>Battery is low. Charge the battery</source>
        <translation>Akku schwach. Bitte den Akku laden</translation>
    </message>
    <message>
        <source>Battery is empty. Instrument will shut down</source>
        <translation>Akku leer. Das Gerät wird ausgeschaltet</translation>
    </message>
    <message>
        <source>Error in shutter motor</source>
        <translation>Fehler im Verschlussmotor</translation>
    </message>
    <message>
        <source>No stored reference measurement</source>
        <translation>Keine gespeicherte Referenzmessung</translation>
    </message>
    <message>
        <source>Spectral integration time on white too long</source>
        <translation>Spektrale Integrationszeit auf Weiß zu lang</translation>
    </message>
    <message>
        <source>Wavelength shift above absolute limit of 5 nm</source>
        <translation>Wellenlängenverschiebung über der absoluten Grenze von 5 nm</translation>
    </message>
    <message>
        <source>Low Storage</source>
        <translation>Speicher fast voll</translation>
    </message>
    <message>
        <source>Problem occurred changing Wi-Fi modes</source>
        <translation>Problem beim Wechsel des WLAN-Modus</translation>
    </message>
    <message>
        <source>Problem occurred scanning for Wi-Fi</source>
        <translation>Problem bei der WLAN-Suche</translation>
    </message>
    <message>
        <source>Sample temperature too high (IR Sensor)</source>
        <translation>Probentemperatur zu hoch (IR-Sensor)</translation>
    </message>
    <message>
        <source>Sample temperature too low (IR Sensor)</source>
        <translation>Probentemperatur zu niedrig (IR-Sensor)</translation>
    </message>
    <message>
        <source>Battery level is too low for update</source>
        <translation>Akkuladung für das Update zu gering</translation>
    </message>
    <message>
        <source>Date and time not set</source>
        <translation>Datum und Uhrzeit nicht eingestellt</translation>
    </message>
    <message>
        <source>Problem during initialization. Please reboot the device</source>
        <translation>Problem bei der Initialisierung. Bitte das Gerät neu starten</translation>
    </message>
    <message>
        <source>Hardware communication error. Please reboot the device</source>
        <translation>Hardware-Kommunikationsfehler. Bitte das Gerät neu starten</translation>
    </message>
    <message>
        <source>Error during measurement</source>
        <translation>Fehler bei der Messung</translation>
    </message>
    <message>
        <source>Different best matches for checkpoints</source>
        <translation>Unterschiedliche beste Übereinstimmungen für die Prüfpunkte</translation>
    </message>
    <message>
        <source>The instrument refused the request</source>
        <translation>Das Gerät hat die Anfrage abgelehnt</translation>
    </message>
    <message>
        <source>The instrument is busy. Please try again</source>
        <translation>Das Gerät ist beschäftigt. Bitte erneut versuchen</translation>
    </message>
    <message>
        <source>Communication with the instrument failed</source>
        <translation>Die Verbindung zum Gerät ist fehlgeschlagen</translation>
    </message>
    <message>
        <source>The instrument refused a setting</source>
        <translation>Das Gerät hat eine Einstellung abgelehnt</translation>
    </message>
    <message>
        <source>Camera failure</source>
        <translation>Kamerafehler</translation>
    </message>
    <message>
        <source>Wi-Fi is busy. Please try again</source>
        <translation>WLAN ist beschäftigt. Bitte erneut versuchen</translation>
    </message>
    <message>
        <source>Battery is too low. Charge the battery</source>
        <translation>Akkuladung zu gering. Bitte den Akku laden</translation>
    </message>
    <message>
        <source>Calibration not valid. Please calibrate the instrument</source>
        <translation>Kalibrierung ungültig. Bitte das Gerät kalibrieren</translation>
    </message>
    <message>
        <source>The job does not exist</source>
        <translation>Der Auftrag existiert nicht</translation>
    </message>
    <message>
        <source>Too many jobs. Please remove existing jobs</source>
        <translation>Zu viele Aufträge. Bitte vorhandene Aufträge löschen</translation>
    </message>
    <message>
        <source>The sample does not exist, or the job takes no more samples</source>
        <translation>Die Probe existiert nicht, oder der Auftrag nimmt keine weiteren Proben auf</translation>
    </message>
    <message>
        <source>This instrument does not measure that angle</source>
        <translation>Dieses Gerät misst diesen Winkel nicht</translation>
    </message>
    <message>
        <source>The image does not exist</source>
        <translation>Das Bild existiert nicht</translation>
    </message>
</context>
<context>
    <name>DeleteAllSamplesPopup</name>
    <message>
        <source>Clear Database</source>
        <translation>Datenbank löschen</translation>
    </message>
    <message>
        <source>Are you sure you want to clear the database, this will delete all samples and jobs from the instrument?</source>
        <translation>Soll die Datenbank wirklich gelöscht werden? Alle Proben und Aufträge werden vom Gerät entfernt.</translation>
    </message>
    <message>
        <source>Clear Database Failed</source>
        <translation>Löschen fehlgeschlagen</translation>
    </message>
    <message>
        <source>The database could not be cleared.</source>
        <translation>Die Datenbank konnte nicht gelöscht werden.</translation>
    </message>
</context>
<context>
    <name>DeletePopup</name>
    <message>
        <source>Delete</source>
        <translation>Löschen</translation>
    </message>
    <message>
        <source>No</source>
        <translation>Nein</translation>
    </message>
</context>
<context>
    <name>DeleteSamplePopup</name>
    <message>
        <source>No</source>
        <translation>Nein</translation>
    </message>
    <message>
        <source>Delete Sample?</source>
        <translation>Probe löschen?</translation>
    </message>
    <message>
        <source>Delete</source>
        <translation>Löschen</translation>
    </message>
</context>
<context>
    <name>JobActionsPopup</name>
    <message>
        <source>View/Edit Job</source>
        <translation>Auftrag ansehen/bearbeiten</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Abbrechen</translation>
    </message>
    <message>
        <source>Copy Job</source>
        <translation>Auftrag kopieren</translation>
    </message>
    <message>
        <source>Send Job To Server</source>
        <translation>Auftrag an Server senden</translation>
    </message>
    <message>
        <source>Delete Job</source>
        <translation>Auftrag löschen</translation>
    </message>
    <message>
        <source>Execute Job</source>
        <translation>Auftrag ausführen</translation>
    </message>
</context>
<context>
    <name>JobFreeTextEditScreen</name>
    <message>
        <source>Notes</source>
        <translation>Notizen</translation>
    </message>
</context>
<context>
    <name>JobKeypadScreen</name>
    <message>
        <source>Name</source>
        <translation>Name</translation>
    </message>
    <message>
        <source>ABC</source>
        <translation>ABC</translation>
    </message>
    <message>
        <source>Special Keys</source>
        <translation>Symbole</translation>
    </message>
</context>
<context>
    <name>JobListQuickSelectionItem</name>
    <message>
        <source>Delete All Completed Jobs</source>
        <translation>Alle abgeschlossenen Aufträge löschen</translation>
    </message>
</context>
<context>
    <name>JobListScreen</name>
    <message>
        <source>Jobs</source>
        <translation>Aufträge</translation>
    </message>
    <message>
        <source>Open</source>
        <translation>Offen</translation>
    </message>
    <message>
        <source>Complete</source>
        <translation>Fertig</translation>
    </message>
    <message>
        <source>Open (%1)</source>
        <translation>Offen (%1)</translation>
    </message>
    <message>
        <source>Complete (%1)</source>
        <translation>Fertig (%1)</translation>
    </message>
    <message>
        <source>Delete Job?</source>
        <translation>Auftrag löschen?</translation>
    </message>
    <message>
        <source>The entire job and all samples will be permanently deleted.</source>
        <translation>Der Auftrag und alle Proben werden dauerhaft gelöscht.</translation>
    </message>
    <message>
        <source>Delete All Completed Jobs?</source>
        <translation>Alle abgeschlossenen Aufträge löschen?</translation>
    </message>
    <message>
        <source>All completed jobs will be permanently deleted.</source>
        <translation>Alle abgeschlossenen Aufträge werden dauerhaft gelöscht.</translation>
    </message>
    <message>
        <source>Instrument Is Full</source>
        <translation>Gerätespeicher voll</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>A new job cannot be created until one or more existing jobs are removed from the instrument.</source>
        <translation>Ein neuer Auftrag kann erst angelegt werden, wenn ein oder mehrere vorhandene Aufträge vom Gerät gelöscht wurden.</translation>
    </message>
    <message>
        <source>There is not enough memory to complete the requested Job. Please remove existing jobs to free up memory.</source>
        <translation>Der Speicher reicht für den gewünschten Auftrag nicht aus. Bitte vorhandene Aufträge löschen, um Speicher freizugeben.</translation>
    </message>
</context>
<context>
    <name>JobMeasureScreen</name>
    <message>
        <source>Summary</source>
        <translation>Übersicht</translation>
    </message>
    <message>
        <source>Delete</source>
        <translation>Löschen</translation>
    </message>
    <message>
        <source>Save</source>
        <translation>Speichern</translation>
    </message>
    <message>
        <source>Measure</source>
        <translation>Messen</translation>
    </message>
    <message>
        <source>Job Details</source>
        <translation>Auftragsdetails</translation>
    </message>
    <message>
        <source>Name:</source>
        <translation>Name:</translation>
    </message>
    <message>
        <source>%1:</source>
        <translation>%1:</translation>
    </message>
    <message>
        <source>Notes:</source>
        <translation>Notizen:</translation>
    </message>
    <message>
        <source>Send Job To Server</source>
        <translation>Auftrag an Server senden</translation>
    </message>
    <message>
        <source>SMC Results</source>
        <translation>SMC-Ergebnisse</translation>
    </message>
    <message>
        <source>Average Results</source>
        <translation>Gemittelte Ergebnisse</translation>
    </message>
    <message>
        <source>Measurements</source>
        <translation>Messungen</translation>
    </message>
    <message>
        <source>%1 of %2 completed</source>
        <translation>%1 von %2 abgeschlossen</translation>
    </message>
    <message>
        <source>Warning</source>
        <translation>Warnung</translation>
    </message>
    <message>
        <source>This job was not created on the instrument. Are you sure you want to edit the job?</source>
        <translation>Dieser Auftrag wurde nicht auf dem Gerät angelegt. Soll der Auftrag wirklich bearbeitet werden?</translation>
    </message>
    <message>
        <source>Edit</source>
        <translation>Bearbeiten</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Abbrechen</translation>
    </message>
    <message>
        <source>Job Not Saved</source>
        <translation>Auftrag nicht gespeichert</translation>
    </message>
    <message>
        <source>The job could not be saved. Please try again.</source>
        <translation>Der Auftrag konnte nicht gespeichert werden. Bitte erneut versuchen.</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>Delete Job?</source>
        <translation>Auftrag löschen?</translation>
    </message>
    <message>
        <source>The entire job and all samples will be permanently deleted.</source>
        <translation>Der Auftrag und alle Proben werden dauerhaft gelöscht.</translation>
    </message>
</context>
<context>
    <name>JobNameEditScreen</name>
    <message>
        <source>Name</source>
        <translation>Name</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>Job Name cannot be empty</source>
        <translation>Auftragsname darf nicht leer sein</translation>
    </message>
    <message>
        <source>Enter a unique job name that is not empty</source>
        <translation>Bitte einen eindeutigen, nicht leeren Auftragsnamen eingeben</translation>
    </message>
    <message>
        <source>Job Name Already Exists</source>
        <translation>Auftragsname existiert bereits</translation>
    </message>
    <message>
        <source>This job name already exists.  Please change the name to a unique name</source>
        <translation>Dieser Auftragsname existiert bereits. Bitte einen eindeutigen Namen wählen</translation>
    </message>
</context>
<context>
    <name>JobTagEditScreen</name>
    <message>
        <source>OK</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>Tag Name Does Not Exist</source>
        <translation>Eintrag nicht vorhanden</translation>
    </message>
    <message>
        <source>This tag name does not exist. Please change the name to an existing tag name</source>
        <translation>Dieser Eintrag ist nicht vorhanden. Bitte einen vorhandenen Eintrag wählen</translation>
    </message>
</context>
<context>
    <name>Keypad</name>
    <message>
        <source>space</source>
        <translation>Leerzeichen</translation>
    </message>
</context>
<context>
    <name>LockScreen</name>
    <message>
        <source>Instrument Locked</source>
        <translation>Gerät gesperrt</translation>
    </message>
</context>
<context>
    <name>MeasuringPopup</name>
    <message>
        <source>Hold Steady</source>
        <translation>Ruhig halten</translation>
    </message>
    <message>
        <source>Do not touch or bump instrument</source>
        <translation>Gerät nicht berühren oder anstoßen</translation>
    </message>
    <message>
        <source>Measuring</source>
        <translation>Messung</translation>
    </message>
    <message>
        <source>Calculating</source>
        <translation>Berechnung</translation>
    </message>
    <message>
        <source>OK to move instrument</source>
        <translation>Gerät kann bewegt werden</translation>
    </message>
</context>
<context>
    <name>OverridePopup</name>
    <message>
        <source>Cancel</source>
        <translation>Abbrechen</translation>
    </message>
    <message>
        <source>Override Pressure Sensors?</source>
        <translation>Drucksensoren übergehen?</translation>
    </message>
    <message>
        <source>Not all pressure sensors are active. Press the measure button again to start a measurement, otherwise press the cancel button to return to targeting mode.</source>
        <translation>Nicht alle Drucksensoren sind aktiv. Zum Messen die Messtaste erneut drücken, sonst Abbrechen drücken, um zum Ausrichten zurückzukehren.</translation>
    </message>
    <message>
        <source>Measure</source>
        <translation>Messen</translation>
    </message>
</context>
<context>
    <name>PowerDownPopup</name>
    <message>
        <source>Power Off</source>
        <translation>Ausschalten</translation>
    </message>
    <message>
        <source>Reboot</source>
        <translation>Neu starten</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Abbrechen</translation>
    </message>
</context>
<context>
    <name>QApplication</name>
    <message>
        <source>Temperature tests</source>
        <translation>Temperaturtests</translation>
    </message>
    <message>
        <source>Reference check on white</source>
        <translation>Referenzprüfung Weiß</translation>
    </message>
    <message>
        <source>Repeatability tests</source>
        <translation>Wiederholbarkeit</translation>
    </message>
    <message>
        <source>Effect tile test</source>
        <translation>Test Effektstandard</translation>
    </message>
    <message>
        <source>Pressure sensor test</source>
        <translation>Drucksensortest</translation>
    </message>
    <message>
        <source>Check error logs</source>
        <translation>Fehlerprotokolle prüfen</translation>
    </message>
    <message>
        <source>White Calibration</source>
        <translation>Weißkalibrierung</translation>
    </message>
</context>
<context>
    <name>RestoreFactorySettingsPopup</name>
    <message>
        <source>All current user settings will go back to defaults. Any jobs or samples will also be lost!</source>
        <translation>Alle Benutzereinstellungen werden zurückgesetzt. Alle Aufträge und Proben gehen ebenfalls verloren!</translation>
    </message>
    <message>
        <source>Confirm by moving the dot around the circle</source>
        <translation>Zum Bestätigen den Punkt einmal um den Kreis ziehen</translation>
    </message>
    <message>
        <source>Restore Factory Settings</source>
        <translation>Werkseinstellungen wiederherstellen</translation>
    </message>
    <message>
        <source>Restore Failed</source>
        <translation>Zurücksetzen fehlgeschlagen</translation>
    </message>
    <message>
        <source>The instrument could not be returned to its factory settings.</source>
        <translation>Das Gerät konnte nicht auf die Werkseinstellungen zurückgesetzt werden.</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>OK</translation>
    </message>
</context>
<context>
    <name>SadPuppyScreen</name>
    <message>
        <source>OK</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>Error</source>
        <translation>Fehler</translation>
    </message>
    <message>
        <source>An error has occurred, please reboot the instrument</source>
        <translation>Ein Fehler ist aufgetreten. Bitte das Gerät neu starten</translation>
    </message>
</context>
<context>
    <name>SampleDetailsViewer</name>
    <message>
        <source>15%1 Texture</source>
        <translation>15%1 Textur</translation>
    </message>
</context>
<context>
    <name>SampleDetailsViewerD15</name>
    <message>
        <source>15%1 Series</source>
        <translation>15%1 Serie</translation>
    </message>
</context>
<context>
    <name>SampleDetailsViewerD45</name>
    <message>
        <source>45%1 Series</source>
        <translation>45%1 Serie</translation>
    </message>
</context>
<context>
    <name>SampleListSelectionItemComplete</name>
    <message>
        <source>More measurements are needed to complete this job</source>
        <translation>Für diesen Auftrag sind weitere Messungen nötig</translation>
    </message>
</context>
<context>
    <name>SampleResultsPage</name>
    <message>
        <source>Measurement</source>
        <translation>Messung</translation>
    </message>
</context>
<context>
    <name>SampleViewScreen</name>
    <message>
        <source>Details</source>
        <translation>Details</translation>
    </message>
</context>
<context>
    <name>ScreenMaster</name>
    <message>
        <source>Instrument Is Restarting</source>
        <translation>Gerät wird neu gestartet</translation>
    </message>
    <message>
        <source>Instrument Is Shutting Down</source>
        <translation>Gerät wird ausgeschaltet</translation>
    </message>
    <message>
        <source>Error</source>
        <translation>Fehler</translation>
    </message>
    <message>
        <source>The job could not be sent to the server.</source>
        <translation>Der Auftrag konnte nicht an den Server gesendet werden.</translation>
    </message>
    <message>
        <source>The server did not confirm the job in time. Please send it again.</source>
        <translation>Der Server hat den Auftrag nicht rechtzeitig bestätigt. Bitte erneut senden.</translation>
    </message>
    <message>
        <source>Reboot Failed</source>
        <translation>Neustart fehlgeschlagen</translation>
    </message>
    <message>
        <source>Shutdown Failed</source>
        <translation>Ausschalten fehlgeschlagen</translation>
    </message>
    <message>
        <source>The instrument could not be rebooted.</source>
        <translation>Das Gerät konnte nicht neu gestartet werden.</translation>
    </message>
    <message>
        <source>The instrument could not be shut down.</source>
        <translation>Das Gerät konnte nicht ausgeschaltet werden.</translation>
    </message>
    <message>
        <source>One job could not be sent to the server.</source>
        <translation>Ein Auftrag konnte nicht an den Server gesendet werden.</translation>
    </message>
    <message>
        <source>%1 jobs could not be sent to the server.</source>
        <translation>%1 Aufträge konnten nicht an den Server gesendet werden.</translation>
    </message>
    <message>
        <source>The server did not confirm one job in time. Please send it again.</source>
        <translation>Der Server hat einen Auftrag nicht rechtzeitig bestätigt. Bitte erneut senden.</translation>
    </message>
    <message>
        <source>The server did not confirm %1 jobs in time. Please send them again.</source>
        <translation>Der Server hat %1 Aufträge nicht rechtzeitig bestätigt. Bitte erneut senden.</translation>
    </message>
</context>
<context>
    <name>SelfTestListItem</name>
    <message>
        <source>Test name:</source>
        <translation>Testname:</translation>
    </message>
    <message>
        <source>Result</source>
        <translation>Ergebnis</translation>
    </message>
    <message>
        <source>Pass</source>
        <translation>Bestanden</translation>
    </message>
    <message>
        <source>Fail</source>
        <translation>Nicht bestanden</translation>
    </message>
    <message>
        <source>Canceled</source>
        <translation>Abgebrochen</translation>
    </message>
    <message>
        <source>Error</source>
        <translation>Fehler</translation>
    </message>
</context>
<context>
    <name>SelfTestPopup</name>
    <message>
        <source>Do not touch or bump instrument</source>
        <translation>Gerät nicht berühren oder anstoßen</translation>
    </message>
</context>
<context>
    <name>SelfTestScreen</name>
    <message>
        <source>OK</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>Test</source>
        <translation>Test</translation>
    </message>
    <message>
        <source>All Tests Complete</source>
        <translation>Alle Tests abgeschlossen</translation>
    </message>
    <message>
        <source>Warning</source>
        <translation>Warnung</translation>
    </message>
    <message>
        <source>The instrument is busy. Please try again</source>
        <translation>Das Gerät ist beschäftigt. Bitte erneut versuchen</translation>
    </message>
    <message>
        <source>Self Tests Canceled</source>
        <translation>Selbsttests abgebrochen</translation>
    </message>
    <message>
        <source>Self Tests Incomplete</source>
        <translation>Selbsttests unvollständig</translation>
    </message>
</context>
<context>
    <name>SettingsDatabaseMemoryPage</name>
    <message>
        <source>Database / Memory</source>
        <translation>Datenbank / Speicher</translation>
    </message>
    <message>
        <source>Samples</source>
        <translation>Proben</translation>
    </message>
    <message>
        <source>Clear Database</source>
        <translation>Datenbank löschen</translation>
    </message>
</context>
<context>
    <name>SettingsDisplayPage</name>
    <message>
        <source>Display Settings</source>
        <translation>Anzeige</translation>
    </message>
    <message>
        <source>Display Brightness</source>
        <translation>Bildschirmhelligkeit</translation>
    </message>
    <message>
        <source>Brightness Not Changed</source>
        <translation>Helligkeit nicht geändert</translation>
    </message>
    <message>
        <source>The instrument keeps the display brightness at %1.</source>
        <translation>Das Gerät behält die Bildschirmhelligkeit %1 bei.</translation>
    </message>
    <message>
        <source>Brightness Not Confirmed</source>
        <translation>Helligkeit nicht bestätigt</translation>
    </message>
    <message>
        <source>The instrument did not confirm the display brightness of %1.</source>
        <translation>Das Gerät hat die Bildschirmhelligkeit %1 nicht bestätigt.</translation>
    </message>
</context>
<context>
    <name>SettingsFileDisplayPage</name>
    <message>
        <source>[The file is longer than %1 KiB; the rest is not shown.]</source>
        <translation>[Die Datei ist länger als %1 KiB; der Rest wird nicht angezeigt.]</translation>
    </message>
</context>
<context>
    <name>SettingsLanguagePage</name>
    <message>
        <source>Language</source>
        <translation>Sprache</translation>
    </message>
    <message>
        <source>Language Not Changed</source>
        <translation>Sprache nicht geändert</translation>
    </message>
    <message>
        <source>The instrument keeps the language %1.</source>
        <translation>Das Gerät behält die Sprache %1 bei.</translation>
    </message>
    <message>
        <source>Language Not Confirmed</source>
        <translation>Sprache nicht bestätigt</translation>
    </message>
    <message>
        <source>The instrument did not confirm the language %1.</source>
        <translation>Das Gerät hat die Sprache %1 nicht bestätigt.</translation>
    </message>
</context>
<context>
    <name>SettingsLegalInformationPage</name>
    <message>
        <source>Legal Information</source>
        <translation>Rechtliche Hinweise</translation>
    </message>
</context>
<context>
    <name>SettingsListSelectionCompressedSliderItem</name>
    <message>
        <source>Never</source>
        <translation>Nie</translation>
    </message>
</context>
<context>
    <name>SettingsListSelectionPowerInfo</name>
    <message>
        <source>Dim Display:</source>
        <translation>Anzeige dimmen:</translation>
    </message>
    <message>
        <source>Standby:</source>
        <translation>Bereitschaft:</translation>
    </message>
    <message>
        <source>Power Off</source>
        <translation>Ausschalten</translation>
    </message>
    <message>
        <source>%1 hour </source>
        <translation>%1 Stunde </translation>
    </message>
    <message>
        <source>%1 hours </source>
        <translation>%1 Stunden </translation>
    </message>
    <message>
        <source>%1 minutes and </source>
        <translation>%1 Minuten und </translation>
    </message>
    <message>
        <source>%1 seconds</source>
        <translation>%1 Sekunden</translation>
    </message>
</context>
<context>
    <name>SettingsListSelectionProgressItem</name>
    <message>
        <source>%1% Full</source>
        <translation>%1% belegt</translation>
    </message>
</context>
<context>
    <name>SettingsListSelectionSliderItem</name>
    <message>
        <source>Never</source>
        <translation>Nie</translation>
    </message>
</context>
<context>
    <name>SettingsListSelectionSystemInfo</name>
    <message>
        <source>Instrument Model:</source>
        <translation>Gerätemodell:</translation>
    </message>
    <message>
        <source>Instrument Serial:</source>
        <translation>Seriennummer:</translation>
    </message>
    <message>
        <source>Part Number:</source>
        <translation>Teilenummer:</translation>
    </message>
    <message>
        <source>White Reference Tile:</source>
        <translation>Weißstandard:</translation>
    </message>
    <message>
        <source>Certification Date:</source>
        <translation>Zertifizierungsdatum:</translation>
    </message>
    <message>
        <source>Firmware Revision:</source>
        <translation>Firmware-Version:</translation>
    </message>
    <message>
        <source>Interface Revision:</source>
        <translation>Oberflächen-Version:</translation>
    </message>
    <message>
        <source>Kernel:</source>
        <translation>Kernel:</translation>
    </message>
    <message>
        <source>Bootloader:</source>
        <translation>Bootloader:</translation>
    </message>
    <message>
        <source>Server URL:</source>
        <translation>Server-URL:</translation>
    </message>
    <message>
        <source>Not Configured</source>
        <translation>Nicht eingerichtet</translation>
    </message>
</context>
<context>
    <name>SettingsMainPage</name>
    <message>
        <source>Power</source>
        <translation>Ein/Aus</translation>
    </message>
    <message>
        <source>Language</source>
        <translation>Sprache</translation>
    </message>
    <message>
        <source>Calibration</source>
        <translation>Kalibrierung</translation>
    </message>
    <message>
        <source>Measurement Options</source>
        <translation>Messoptionen</translation>
    </message>
    <message>
        <source>Wi-Fi</source>
        <translation>WLAN</translation>
    </message>
    <message>
        <source>Display Settings</source>
        <translation>Anzeige</translation>
    </message>
    <message>
        <source>Beeper Volume</source>
        <translation>Signallautstärke</translation>
    </message>
    <message>
        <source>Power Saving Options</source>
        <translation>Energiesparoptionen</translation>
    </message>
    <message>
        <source>System &amp; Diagnostics</source>
        <translation>System &amp; Diagnose</translation>
    </message>
    <message>
        <source>Settings</source>
        <translation>Einstellungen</translation>
    </message>
    <message>
        <source>Not Connected</source>
        <translation>Nicht verbunden</translation>
    </message>
    <message>
        <source>Valid</source>
        <translation>Gültig</translation>
    </message>
    <message>
        <source>Expired</source>
        <translation>Abgelaufen</translation>
    </message>
</context>
<context>
    <name>SettingsMeasurementPage</name>
    <message>
        <source>Measurement
Options</source>
        <translation>Mess-
optionen</translation>
    </message>
    <message>
        <source>On</source>
        <translation>Ein</translation>
    </message>
    <message>
        <source>Off</source>
        <translation>Aus</translation>
    </message>
    <message>
        <source>Auto Measurements: %1</source>
        <translation>Automatische Messung: %1</translation>
    </message>
    <message>
        <source>Time to start auto measurement (sec):</source>
        <translation>Zeit bis zur automatischen Messung (s):</translation>
    </message>
    <message>
        <source>Override Pressure Sensors: %1</source>
        <translation>Drucksensoren übergehen: %1</translation>
    </message>
    <message>
        <source>Measurement Mode</source>
        <translation>Messmodus</translation>
    </message>
    <message>
        <source>No. of good measurements required:</source>
        <translation>Benötigte gute Messungen:</translation>
    </message>
    <message>
        <source>Maximum measurements:</source>
        <translation>Höchstzahl Messungen:</translation>
    </message>
    <message>
        <source>Display LABCH: %1</source>
        <translation>LABCH anzeigen: %1</translation>
    </message>
    <message>
        <source>Setting Not Confirmed</source>
        <translation>Einstellung nicht bestätigt</translation>
    </message>
    <message>
        <source>The instrument did not confirm the setting &quot;%1&quot;.</source>
        <translation>Das Gerät hat die Einstellung „%1“ nicht bestätigt.</translation>
    </message>
    <message>
        <source>Setting Not Changed</source>
        <translation>Einstellung nicht geändert</translation>
    </message>
    <message>
        <source>The instrument keeps the setting &quot;%1&quot;.</source>
        <translation>Das Gerät behält die Einstellung „%1“ bei.</translation>
    </message>
    <message>
        <source>The instrument did not confirm the automatic measurement delay.</source>
        <translation>Das Gerät hat die Verzögerung der automatischen Messung nicht bestätigt.</translation>
    </message>
    <message>
        <source>The instrument keeps the automatic measurement delay at %1 s.</source>
        <translation>Das Gerät behält die Verzögerung der automatischen Messung von %1 s bei.</translation>
    </message>
    <message>
        <source>The instrument keeps the measurement mode %1.</source>
        <translation>Das Gerät behält den Messmodus %1 bei.</translation>
    </message>
    <message>
        <source>The instrument did not confirm the measurement mode.</source>
        <translation>Das Gerät hat den Messmodus nicht bestätigt.</translation>
    </message>
    <message>
        <source>Measurement Options Not Changed</source>
        <translation>Messoptionen nicht geändert</translation>
    </message>
</context>
<context>
    <name>SettingsPage</name>
    <message>
        <source>Settings</source>
        <translation>Einstellungen</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>OK</translation>
    </message>
</context>
<context>
    <name>SettingsPowerOptionsPage</name>
    <message>
        <source>Power Saving
Options</source>
        <translation>Energiespar-
optionen</translation>
    </message>
    <message>
        <source>Dim Display</source>
        <translation>Anzeige dimmen</translation>
    </message>
    <message>
        <source>Seconds until display dims:</source>
        <translation>Sekunden bis zum Dimmen:</translation>
    </message>
    <message>
        <source>Standby Mode</source>
        <translation>Bereitschaft</translation>
    </message>
    <message>
        <source>Minutes until standby mode:</source>
        <translation>Minuten bis zur Bereitschaft:</translation>
    </message>
    <message>
        <source>Power Off</source>
        <translation>Ausschalten</translation>
    </message>
    <message>
        <source>Minutes until power off:</source>
        <translation>Minuten bis zum Ausschalten:</translation>
    </message>
    <message>
        <source>The instrument did not confirm every new time.</source>
        <translation>Das Gerät hat nicht jede neue Zeit bestätigt.</translation>
    </message>
    <message>
        <source>Power Saving Not Changed</source>
        <translation>Energiesparen nicht geändert</translation>
    </message>
    <message>
        <source>The instrument keeps the setting &quot;%1 %2&quot;.</source>
        <translation>Das Gerät behält die Einstellung „%1 %2“ bei.</translation>
    </message>
</context>
<context>
    <name>SettingsPowerPage</name>
    <message>
        <source>Power</source>
        <translation>Ein/Aus</translation>
    </message>
    <message>
        <source>Power Off</source>
        <translation>Ausschalten</translation>
    </message>
    <message>
        <source>Reboot</source>
        <translation>Neu starten</translation>
    </message>
    <message>
        <source>No</source>
        <translation>Nein</translation>
    </message>
    <message>
        <source>Yes</source>
        <translation>Ja</translation>
    </message>
    <message>
        <source>Shutdown Instrument?</source>
        <translation>Gerät ausschalten?</translation>
    </message>
    <message>
        <source>Are you sure you want to shutdown the instrument?</source>
        <translation>Soll das Gerät wirklich ausgeschaltet werden?</translation>
    </message>
    <message>
        <source>Reboot Instrument?</source>
        <translation>Gerät neu starten?</translation>
    </message>
    <message>
        <source>Are you sure you want to reboot the instrument?</source>
        <translation>Soll das Gerät wirklich neu gestartet werden?</translation>
    </message>
</context>
<context>
    <name>SettingsSystemAndDiagnosticsPage</name>
    <message>
        <source>System &amp;
Diagnostics</source>
        <translation>System &amp;
Diagnose</translation>
    </message>
    <message>
        <source>System Information</source>
        <translation>Systeminformationen</translation>
    </message>
    <message>
        <source>Database / Memory</source>
        <translation>Datenbank / Speicher</translation>
    </message>
    <message>
        <source>Battery</source>
        <translation>Akku</translation>
    </message>
    <message>
        <source>Exit Application</source>
        <translation>Programm beenden</translation>
    </message>
    <message>
        <source>Legal Information</source>
        <translation>Rechtliche Hinweise</translation>
    </message>
    <message>
        <source>Self Test</source>
        <translation>Selbsttest</translation>
    </message>
</context>
<context>
    <name>SettingsSystemInformationPage</name>
    <message>
        <source>System Information</source>
        <translation>Systeminformationen</translation>
    </message>
    <message>
        <source>Restore Factory Settings</source>
        <translation>Werkseinstellungen wiederherstellen</translation>
    </message>
    <message>
        <source>Open Source</source>
        <translation>Open Source</translation>
    </message>
</context>
<context>
    <name>SettingsVolumePage</name>
    <message>
        <source>Beeper Volume</source>
        <translation>Signallautstärke</translation>
    </message>
    <message>
        <source>Volume Not Changed</source>
        <translation>Lautstärke nicht geändert</translation>
    </message>
    <message>
        <source>The instrument keeps the beeper volume at %1%.</source>
        <translation>Das Gerät behält die Signallautstärke %1% bei.</translation>
    </message>
    <message>
        <source>Volume Not Confirmed</source>
        <translation>Lautstärke nicht bestätigt</translation>
    </message>
    <message>
        <source>The instrument did not confirm the beeper volume of %1%.</source>
        <translation>Das Gerät hat die Signallautstärke %1% nicht bestätigt.</translation>
    </message>
</context>
<context>
    <name>SettingsWifiPage</name>
    <message>
        <source>Wi-Fi</source>
        <translation>WLAN</translation>
    </message>
    <message>
        <source>On</source>
        <translation>Ein</translation>
    </message>
    <message>
        <source>Off</source>
        <translation>Aus</translation>
    </message>
    <message>
        <source>DHCP</source>
        <translation>DHCP</translation>
    </message>
    <message>
        <source>Static IP</source>
        <translation>Statische IP</translation>
    </message>
    <message>
        <source>Known Networks</source>
        <translation>Bekannte Netzwerke</translation>
    </message>
    <message>
        <source>Unknown Networks</source>
        <translation>Unbekannte Netzwerke</translation>
    </message>
    <message>
        <source>Incorrect password</source>
        <translation>Falsches Passwort</translation>
    </message>
    <message>
        <source>Network not in range</source>
        <translation>Netzwerk nicht in Reichweite</translation>
    </message>
    <message>
        <source>Could not verify the connection</source>
        <translation>Die Verbindung konnte nicht geprüft werden</translation>
    </message>
    <message>
        <source>Could not add the network</source>
        <translation>Das Netzwerk konnte nicht hinzugefügt werden</translation>
    </message>
    <message>
        <source>Could not connect to the network</source>
        <translation>Keine Verbindung zum Netzwerk möglich</translation>
    </message>
    <message>
        <source>Connection Issue</source>
        <translation>Verbindungsproblem</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>OK</translation>
    </message>
</context>
<context>
    <name>StringTables</name>
    <message>
        <source>English</source>
        <translation>Englisch</translation>
    </message>
    <message>
        <source>Spanish</source>
        <translation>Spanisch</translation>
    </message>
    <message>
        <source>French</source>
        <translation>Französisch</translation>
    </message>
    <message>
        <source>German</source>
        <translation>Deutsch</translation>
    </message>
    <message>
        <source>Italian</source>
        <translation>Italienisch</translation>
    </message>
    <message>
        <source>Portuguese</source>
        <translation>Portugiesisch</translation>
    </message>
    <message>
        <source>Japanese</source>
        <translation>Japanisch</translation>
    </message>
    <message>
        <source>Korean</source>
        <translation>Koreanisch</translation>
    </message>
    <message>
        <source>Chinese Simplified</source>
        <translation>Chinesisch (vereinfacht)</translation>
    </message>
    <message>
        <source>Custom</source>
        <translation>Benutzerdefiniert</translation>
    </message>
    <message>
        <source>Diffuse</source>
        <translation>Diffus</translation>
    </message>
    <message>
        <source>No Averaging</source>
        <translation>Keine Mittelung</translation>
    </message>
    <message>
        <source>Averaging 3</source>
        <translation>Mittelung 3</translation>
    </message>
    <message>
        <source>Averaging 5</source>
        <translation>Mittelung 5</translation>
    </message>
    <message>
        <source>SMC m:n</source>
        <translation>SMC m:n</translation>
    </message>
    <message>
        <source>White Tile</source>
        <translation>Weißstandard</translation>
    </message>
    <message>
        <source>Reference Tile</source>
        <translation>Referenzstandard</translation>
    </message>
    <message>
        <source>Lifted</source>
        <translation>Angehoben</translation>
    </message>
    <message>
        <source>White Tile Complete</source>
        <translation>Weißstandard abgeschlossen</translation>
    </message>
    <message>
        <source>Reference Tile Complete</source>
        <translation>Referenzstandard abgeschlossen</translation>
    </message>
    <message>
        <source>Lifted Complete</source>
        <translation>Angehoben abgeschlossen</translation>
    </message>
</context>
<context>
    <name>SyncScreen</name>
    <message>
        <source>Syncing Job Data</source>
        <translation>Auftragsdaten werden synchronisiert</translation>
    </message>
</context>
<context>
    <name>TargetingScreen</name>
    <message>
        <source>Press button to measure.</source>
        <translation>Zum Messen die Taste drücken.</translation>
    </message>
    <message>
        <source>Targeting</source>
        <translation>Ausrichten</translation>
    </message>
    <message>
        <source>Terminate</source>
        <translation>Beenden</translation>
    </message>
    <message>
        <source>Exit Online Mode?</source>
        <translation>Online-Modus beenden?</translation>
    </message>
    <message>
        <source>Exiting online mode will stop targeting and return to the job list.</source>
        <translation>Beim Beenden des Online-Modus endet das Ausrichten, und die Auftragsliste wird angezeigt.</translation>
    </message>
    <message>
        <source>Exit</source>
        <translation>Beenden</translation>
    </message>
    <message>
        <source>Stop Measuring?</source>
        <translation>Messen beenden?</translation>
    </message>
    <message>
        <source>All measured samples and this job will be permanently deleted.</source>
        <translation>Alle gemessenen Proben und dieser Auftrag werden dauerhaft gelöscht.</translation>
    </message>
    <message>
        <source>All measured samples from this job will be permanently deleted.</source>
        <translation>Alle gemessenen Proben dieses Auftrags werden dauerhaft gelöscht.</translation>
    </message>
    <message>
        <source>Continue Measuring?</source>
        <translation>Weiter messen?</translation>
    </message>
    <message>
        <source>To continue with measurements, press OK</source>
        <translation>Zum Fortsetzen der Messungen OK drücken</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>Job Time Elapsed</source>
        <translation>Auftragszeit abgelaufen</translation>
    </message>
    <message>
        <source>The job wasn&apos;t completed within the allocated time</source>
        <translation>Der Auftrag wurde nicht in der vorgesehenen Zeit abgeschlossen</translation>
    </message>
    <message>
        <source>Information</source>
        <translation>Hinweis</translation>
    </message>
    <message>
        <source>Not all pressure sensors are active. Please ensure all pressure sensors are active before measuring</source>
        <translation>Nicht alle Drucksensoren sind aktiv. Bitte vor dem Messen sicherstellen, dass alle Drucksensoren aktiv sind</translation>
    </message>
    <message>
        <source>To leave online mode, press Back, then Exit.</source>
        <translation>Zum Verlassen des Online-Modus Zurück und dann Beenden drücken.</translation>
    </message>
    <message>
        <source>Error</source>
        <translation>Fehler</translation>
    </message>
    <message>
        <source>The instrument refused the measurement.</source>
        <translation>Das Gerät hat die Messung abgelehnt.</translation>
    </message>
    <message>
        <source>No sample was stored.</source>
        <translation>Es wurde keine Probe gespeichert.</translation>
    </message>
    <message>
        <source>No sample was stored. The instrument reported: %1</source>
        <translation>Es wurde keine Probe gespeichert. Das Gerät meldete: %1</translation>
    </message>
    <message>
        <source>Measurement Failed</source>
        <translation>Messung fehlgeschlagen</translation>
    </message>
    <message>
        <source>Online Mode</source>
        <translation>Online-Modus</translation>
    </message>
    <message>
        <source>Averaged %1 of SMC %2:%3</source>
        <translation>Gemittelt %1 von SMC %2:%3</translation>
    </message>
    <message>
        <source>Online mode could not be ended. Press Exit to try again.</source>
        <translation>Der Online-Modus konnte nicht beendet werden. Zum erneuten Versuch Beenden drücken.</translation>
    </message>
    <message>
        <source>Warning</source>
        <translation>Warnung</translation>
    </message>
    <message>
        <source>Continue</source>
        <translation>Weiter</translation>
    </message>
    <message>
        <source>Temperature out of range.  Continue online mode until complete, or Exit online mode and return to the job list?</source>
        <translation>Temperatur außerhalb des Bereichs. Online-Modus bis zum Abschluss fortsetzen oder beenden und zurück zur Auftragsliste?</translation>
    </message>
    <message>
        <source>Temperature out of range.  Continue job until complete, or delete job and all samples and return to the job list?</source>
        <translation>Temperatur außerhalb des Bereichs. Auftrag bis zum Abschluss fortsetzen oder Auftrag und Proben löschen und zurück zur Auftragsliste?</translation>
    </message>
    <message>
        <source>Temperature out of range.  Continue job until complete, or delete all samples and return to the job list?</source>
        <translation>Temperatur außerhalb des Bereichs. Auftrag bis zum Abschluss fortsetzen oder alle Proben löschen und zurück zur Auftragsliste?</translation>
    </message>
    <message>
        <source>Delete</source>
        <translation>Löschen</translation>
    </message>
    <message>
        <source>The average could not be stored</source>
        <translation>Der Mittelwert konnte nicht gespeichert werden</translation>
    </message>
    <message>
        <source>The job could not be read from the instrument. Press OK to read it again.</source>
        <translation>Der Auftrag konnte nicht vom Gerät gelesen werden. OK drücken, um ihn erneut zu lesen.</translation>
    </message>
    <message>
        <source>SMC force finished, all readings averaged for result.</source>
        <translation>SMC vorzeitig beendet, alle Messwerte zum Ergebnis gemittelt.</translation>
    </message>
    <message>
        <source>Maximum number of SMC measurements used for this job</source>
        <translation>Höchstzahl an SMC-Messungen für diesen Auftrag erreicht</translation>
    </message>
    <message>
        <source>Complete</source>
        <translation>Fertig</translation>
    </message>
    <message>
        <source>The job has completed.  Press OK to exit online mode</source>
        <translation>Der Auftrag ist abgeschlossen. OK drücken, um den Online-Modus zu beenden</translation>
    </message>
    <message>
        <source>SMC force finished, all readings averaged for result.  Press OK to exit online mode</source>
        <translation>SMC vorzeitig beendet, alle Messwerte zum Ergebnis gemittelt. OK drücken, um den Online-Modus zu beenden</translation>
    </message>
    <message>
        <source>SMC failed after maximum measurements %1, the final results are averaged.  Press OK to exit online mode</source>
        <translation>SMC nach der Höchstzahl von %1 Messungen nicht erreicht, die Endergebnisse sind gemittelt. OK drücken, um den Online-Modus zu beenden</translation>
    </message>
    <message>
        <source>The instrument keeps the pressure sensors overridden.</source>
        <translation>Das Gerät übergeht die Drucksensoren weiterhin.</translation>
    </message>
    <message>
        <source>The instrument did not confirm that the pressure sensors are no longer overridden.</source>
        <translation>Das Gerät hat nicht bestätigt, dass die Drucksensoren nicht mehr übergangen werden.</translation>
    </message>
    <message>
        <source>Override Not Ended</source>
        <translation>Übergehen nicht beendet</translation>
    </message>
    <message>
        <source>Measuring Not Possible</source>
        <translation>Messen nicht möglich</translation>
    </message>
    <message>
        <source>The instrument does not allow measuring now.</source>
        <translation>Das Gerät lässt derzeit keine Messung zu.</translation>
    </message>
</context>
<context>
    <name>TerminateJobPopup</name>
    <message>
        <source>Store Average</source>
        <translation>Mittelwert speichern</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Abbrechen</translation>
    </message>
    <message>
        <source>Restart Job</source>
        <translation>Auftrag neu starten</translation>
    </message>
</context>
<context>
    <name>UndoPopup</name>
    <message>
        <source>Undo</source>
        <translation>Rückgängig</translation>
    </message>
    <message>
        <source>Back</source>
        <translation>Zurück</translation>
    </message>
</context>
<context>
    <name>WebSyncButton</name>
    <message>
        <source>Send All Jobs To Server</source>
        <translation>Alle Aufträge an Server senden</translation>
    </message>
</context>
<context>
    <name>WifiPasswordScreen</name>
    <message>
        <source>Password</source>
        <translation>Passwort</translation>
    </message>
    <message>
        <source>ABC</source>
        <translation>ABC</translation>
    </message>
</context>
</TS>
